#pragma once
// The help's view tree: a top-level layer over every screen with the help's card.
#include <string>
#include <vector>

namespace eng {
class Scene;
}
class UIHelp;

class HelpViews {
  public:
    // One row of the help's key table: what is pressed, and what it does.
    struct KeyRow {
        std::string keys;
        std::string action;
    };
    // The key table, made from the key bindings the game reads and the window's own shortcuts.
    static std::vector<KeyRow> KeyTable();
    // Builds the help over every node built so far; `version` is the game's, for its About.
    static UIHelp& BuildHelp(eng::Scene& scene, const std::string& version);
};

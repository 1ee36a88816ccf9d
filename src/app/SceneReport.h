#pragma once
// What automation reads of the running game: the `state` summary and `dump` of a node subtree,
// each as one JSON object.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {
class Node;
class Scene;
}  // namespace eng

class SceneReport {
  public:
    using Json = nlohmann::ordered_json;

    // {"time", "frame", "dialogs", and "game" while the game screen is active}.
    static Json State(eng::Scene& scene);
    // Names of the active dialogs, in tree order.
    static std::vector<std::string> ActiveDialogs(const eng::Scene& scene);
    // The subtree at `node`: name, active, rect, and what its widgets hold.
    static Json Dump(const eng::Node& node);
    // Every top-level node: {"nodes": [...]}.
    static Json DumpScene(const eng::Scene& scene);

  private:
    static Json GameState(eng::Scene& scene);
};

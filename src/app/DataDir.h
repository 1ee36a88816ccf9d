#pragma once
// Where the game keeps the player's progress and its log.
#include <filesystem>
#include <string>

class DataDir {
  public:
    // The dir to use: `requested` when given, else $XDG_DATA_HOME/kinrow when that variable is
    // an absolute path, else $HOME/.local/share/kinrow. Empty (with `error`) when none can be
    // named.
    static std::filesystem::path Resolve(const std::string& requested, std::string* error);
    // Creates the dir (and its parents) when missing. False with `error` when it cannot exist.
    static bool Ensure(const std::filesystem::path& dir, std::string* error);
};

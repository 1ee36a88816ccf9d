#pragma once
// Where the game's art and sounds are, found from where the program itself is: the folder that
// an installation puts beside its bin/ (`<prefix>/share/kinrow`), or the `assets` folder that the
// build copies beside the program when it runs from the build tree. Nothing here depends on a
// path fixed when the game was built, so a moved installation or build tree still finds its
// files, and a missing or incomplete folder is told before the game starts rather than drawing
// empty boxes where the pieces should be.
#include <filesystem>
#include <string>
#include <vector>

class GameAssets {
  public:
    struct Located {
        std::filesystem::path dir;  // empty when no usable folder was found
        std::string error;          // why, for the player, when `dir` is empty
    };

    // The assets folder for the program at `executable`: the first candidate that is a folder,
    // provided every shipped file is in it.
    static Located Locate(const std::filesystem::path& executable);
    // The folders tried for `executable`, in order.
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& executable);
    // The shipped files (paths relative to the folder) that are missing, empty or not regular
    // files in `dir`.
    static std::vector<std::string> Missing(const std::filesystem::path& dir);
    // The shipped art files in `dir` that cannot be drawn (they do not decode, or decode to
    // nothing), each as "art/FILE (why)".
    static std::vector<std::string> Undrawable(const std::filesystem::path& dir);
    // The shipped sound files in `dir` that do not decode, each as "sounds/FILE (why)".
    static std::vector<std::string> Undecodable(const std::filesystem::path& dir);
    // Lists two or more items as "a, b and c".
    static std::string Listed(const std::vector<std::string>& items);
    // Every file the game ships in its assets folder, as paths relative to it.
    static const std::vector<std::string>& Manifest();
};

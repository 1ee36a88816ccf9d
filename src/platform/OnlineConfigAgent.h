#pragma once
// The online configuration agent as a local service: its parameters come from an optional file
// "online-config.json" in the data dir, a JSON object whose members are all strings. A missing
// file means no parameters; a file that cannot be read as such an object is logged and read as
// empty, so a bad file never stops the game.
#include <cstddef>
#include <map>
#include <string>

class DesktopActivity;

class OnlineConfigAgent {
  public:
    static constexpr const char* kFileName = "online-config.json";
    // Larger files are refused unread: the parameters are a handful of short texts.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // Reloads the parameters from the activity's data dir.
    void updateOnlineConfig(const DesktopActivity& activity);
    void setDebugMode(bool on);
    // The parameter's value, or the empty text when it is not set.
    std::string getConfigParams(const DesktopActivity& activity, const std::string& key) const;

    // Reads `text` as a flat object of strings into `out`; false (and `out` untouched) with a
    // reason in `error` when it is anything else, worded to follow the file's name ("is not a
    // JSON object").
    static bool ParseParams(const std::string& text, std::map<std::string, std::string>& out,
                            std::string& error);

  private:
    std::map<std::string, std::string> params_;
};

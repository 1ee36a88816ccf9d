/*
 * Loads string parameters from a small JSON file and answers lookups from memory. A reload clears
 * the map, reads the file under a size limit, then feeds the text to an event-driven parser that
 * stops at the first value that is not a string member of the top object. Each failure becomes a
 * reason phrase that is logged after the path, and the map is left empty. Lookups before the first
 * load find nothing.
 */
#include "platform/OnlineConfigAgent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/Log.h"
#include "platform/DesktopActivity.h"

namespace {

constexpr const char* kNotAnObject = "is not a JSON object";

// Reads the whole of a regular file of at most `limit` bytes into `text`. Opened without
// blocking and checked once open, so a FIFO or a device put in its place is refused, never
// waited on. False with a reason that follows the file's name ("is not a regular file").
bool ReadRegularFile(const std::filesystem::path& path, std::size_t limit, std::string& text,
                     std::string& reason) {
    // O_NONBLOCK lets the open of a FIFO with no writer return at once; O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat info {};
    // Checks the open descriptor rather than the path, so the file tested is the file read even if
    // the name is replaced meanwhile.
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) {
        reason = std::string("cannot be read (") + std::strerror(errno) + ")";
    } else if (!S_ISREG(info.st_mode)) {
        reason = "is not a regular file";
        ok = false;
    } else if (std::size_t(info.st_size) > limit) {
        reason = "is larger than " + std::to_string(limit) + " bytes";
        ok = false;
    }
    char buffer[4096];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reason = std::string("cannot be read (") + std::strerror(errno) + ")";
            ok = false;
        } else if (got == 0) {
            // The size is checked again while reading, since the file can grow after fstat. With a
            // limit of 65536, a file of exactly that size passes and one more byte is refused.
            break;
        } else if (text.size() + std::size_t(got) > limit) {
            reason = "is larger than " + std::to_string(limit) + " bytes";
            ok = false;
        } else {
            text.append(buffer, std::size_t(got));
        }
    }
    ::close(fd);
    return ok;
}

// Accepts exactly one object whose members are strings, and builds no JSON value on the way, so
// neither a deep nesting nor a huge array can exhaust memory or the stack.
class FlatStringObject : public nlohmann::json_sax<nlohmann::json> {
  public:
    // Filled as members arrive, so after a refusal it may hold the earlier ones; ParseParams hands
    // it on only on success.
    std::map<std::string, std::string> params;
    std::string error;

    bool null() override { return NotAString("null"); }
    bool boolean(bool) override { return NotAString("a boolean"); }
    bool number_integer(number_integer_t) override { return NotAString("a number"); }
    bool number_unsigned(number_unsigned_t) override { return NotAString("a number"); }
    bool number_float(number_float_t, const string_t&) override { return NotAString("a number"); }
    bool binary(binary_t&) override { return NotAString("binary data"); }
    bool string(string_t& value) override {
        if (depth_ != 1) return Refuse(kNotAnObject);
        // A repeated key overwrites, so the last value wins: {"a":"1","a":"2"} gives "2".
        params[key_] = value;
        return true;
    }
    bool start_object(std::size_t) override {
        // Only the outermost object is entered, so depth_ stays 0 or 1 and a nested object is
        // refused at its opening brace.
        if (depth_ != 0) return NotAString("an object");
        ++depth_;
        return true;
    }
    bool key(string_t& name) override {
        key_ = name;
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override { return NotAString("an array"); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        if (error.empty()) error = "is not valid JSON (at byte " + std::to_string(position) + ")";
        return false;
    }

  private:
    // Returning false from a handler makes the parser stop, so the first refusal is the one
    // reported.
    bool Refuse(std::string reason) {
        error = std::move(reason);
        return false;
    }
    bool NotAString(const char* what) {
        // At depth 0 the value is the whole document, so there is no member to name: [1] is
        // refused as not an object, {"a":1} with member "a".
        if (depth_ == 0) return Refuse(kNotAnObject);
        return Refuse("is not a JSON object of strings (member \"" + key_ + "\" is " + what + ")");
    }
    int depth_ = 0;
    std::string key_;
};

}  // namespace

bool OnlineConfigAgent::ParseParams(const std::string& text,
                                    std::map<std::string, std::string>& out, std::string& error) {
    FlatStringObject reader;
    const bool ok = nlohmann::json::sax_parse(text, &reader);
    if (!ok || !reader.error.empty()) {
        error = reader.error.empty() ? "is not valid JSON" : reader.error;
        return false;
    }
    out = std::move(reader.params);
    return true;
}

void OnlineConfigAgent::updateOnlineConfig(const DesktopActivity& activity) {
    params_.clear();
    // Without a data dir the path would be relative and pick up a file from the working directory.
    if (activity.DataDir().empty()) return;
    const std::filesystem::path path = activity.DataDir() / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        eng::log::Info("[OnlineConfig] no ", kFileName, "; no online parameters");
        return;
    }
    std::string reason;
    std::string text;
    ReadRegularFile(path, kMaxFileBytes, text, reason);
    std::string parseError;
    // An empty reason is what marks a successful read, so parsing is skipped after a failed one
    // and the read error is kept.
    if (reason.empty() && !ParseParams(text, params_, parseError)) reason = parseError;
    if (!reason.empty()) {
        params_.clear();
        eng::log::Warning("[OnlineConfig] ", path.string(), " ", reason,
                          "; no online parameters are used");
        return;
    }
    eng::log::Info("[OnlineConfig] ", int(params_.size()), " online parameters from ",
                   path.string());
}

void OnlineConfigAgent::setDebugMode(bool on) {
    eng::log::Info("[OnlineConfig] debug mode ", on);
}

std::string OnlineConfigAgent::getConfigParams(const DesktopActivity&,
                                               const std::string& key) const {
    const auto it = params_.find(key);
    return it == params_.end() ? std::string{} : it->second;
}

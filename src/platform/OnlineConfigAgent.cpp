#include "platform/OnlineConfigAgent.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "platform/DesktopActivity.h"

namespace {

// Accepts exactly one object whose members are strings, and builds no JSON value on the way, so
// neither a deep nesting nor a huge array can exhaust memory or the stack.
class FlatStringObject : public nlohmann::json_sax<nlohmann::json> {
  public:
    std::map<std::string, std::string> params;
    std::string error;

    bool null() override { return NotAString("null"); }
    bool boolean(bool) override { return NotAString("a boolean"); }
    bool number_integer(number_integer_t) override { return NotAString("a number"); }
    bool number_unsigned(number_unsigned_t) override { return NotAString("a number"); }
    bool number_float(number_float_t, const string_t&) override { return NotAString("a number"); }
    bool binary(binary_t&) override { return NotAString("binary data"); }
    bool string(string_t& value) override {
        if (depth_ != 1) return Refuse("the text is not an object");
        params[key_] = value;
        return true;
    }
    bool start_object(std::size_t) override {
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
        if (error.empty()) error = "not valid JSON (at byte " + std::to_string(position) + ")";
        return false;
    }

  private:
    bool Refuse(std::string reason) {
        error = std::move(reason);
        return false;
    }
    bool NotAString(const char* what) {
        if (depth_ == 0) return Refuse("the text is not an object");
        return Refuse("member \"" + key_ + "\" is " + what + ", not a string");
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
        error = reader.error.empty() ? "not valid JSON" : reader.error;
        return false;
    }
    out = std::move(reader.params);
    return true;
}

void OnlineConfigAgent::updateOnlineConfig(const DesktopActivity& activity) {
    params_.clear();
    if (activity.DataDir().empty()) return;
    const std::filesystem::path path = activity.DataDir() / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        eng::log::Info("[OnlineConfig] no ", kFileName, "; no online parameters");
        return;
    }
    const auto size = std::filesystem::file_size(path, ec);
    std::string reason;
    std::string text;
    if (ec) {
        reason = "cannot be read (" + ec.message() + ")";
    } else if (size > kMaxFileBytes) {
        reason = "is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    } else {
        std::ifstream in(path, std::ios::binary);
        if (in.is_open()) {
            std::ostringstream buffer;
            buffer << in.rdbuf();
            text = buffer.str();
        } else {
            reason = "cannot be read";
        }
    }
    std::string parseError;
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

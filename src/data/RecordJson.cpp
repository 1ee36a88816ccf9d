#include "data/RecordJson.h"

#include <limits>

namespace {

// A value as an error message shows it: its JSON text, cut short when long.
std::string Shown(const nlohmann::ordered_json& value) {
    constexpr std::size_t kShownChars = 40;
    std::string text = value.dump();
    if (text.size() > kShownChars) text = text.substr(0, kShownChars) + "...";
    return text;
}

}  // namespace

std::optional<nlohmann::ordered_json> RecordJson::Parse(std::string_view text, std::string& why) {
    if (text.size() > kMaxTextBytes) {
        why = "the text is " + std::to_string(text.size()) + " bytes long, more than " +
              std::to_string(kMaxTextBytes);
        return std::nullopt;
    }
    // The JSON reader would take a NUL byte for the end of the text and read only what is
    // before it; a text with one is not one JSON text.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        why = "the text holds a NUL byte at byte " + std::to_string(nul);
        return std::nullopt;
    }
    if (NestingDepth(text, kMaxDepth) > kMaxDepth) {
        why = "the text is nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    auto value = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        why = "the text is not valid JSON";
        return std::nullopt;
    }
    return value;
}

int RecordJson::NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

bool RecordJson::ReadInt(const nlohmann::ordered_json& object, const char* name, std::int32_t& out,
                         std::string& why) {
    auto member = object.find(name);
    if (member == object.end()) return true;
    using Limits = std::numeric_limits<std::int32_t>;
    if (member->is_number_integer()) {
        // Unsigned and signed JSON integers are told apart so a huge one is never wrapped.
        const bool fits = member->is_number_unsigned()
                              ? member->get<std::uint64_t>() <= std::uint64_t(Limits::max())
                              : member->get<std::int64_t>() >= Limits::min() &&
                                    member->get<std::int64_t>() <= Limits::max();
        if (fits) {
            out = std::int32_t(member->get<std::int64_t>());
            return true;
        }
    }
    why = std::string(name) + " is " + Shown(*member) + ", not a whole number within 32 bits";
    return false;
}

bool RecordJson::ReadBool(const nlohmann::ordered_json& object, const char* name, bool& out,
                          std::string& why) {
    auto member = object.find(name);
    if (member == object.end()) return true;
    if (member->is_boolean()) {
        out = member->get<bool>();
        return true;
    }
    why = std::string(name) + " is " + Shown(*member) + ", not true or false";
    return false;
}

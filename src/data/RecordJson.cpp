/*
 * Parses stored JSON texts within limits, reads single typed members, and merges changes made to a
 * record into its stored form. MergeChanges sends its three texts through Parse, which has
 * NestingDepth scan the raw characters before the library builds a value; Merge then walks the
 * three values side by side. ReadInt and ReadBool work on an object that is already parsed.
 */
#include "data/RecordJson.h"

#include <algorithm>
#include <limits>

namespace {

// A value as an error message shows it: its JSON text, cut short when long.
std::string Shown(const nlohmann::ordered_json& value) {
    constexpr std::size_t kShownChars = 40;
    std::string text = value.dump();
    // A text of exactly 40 bytes is shown whole; one of 41 shows its first 40 and the dots.
    if (text.size() > kShownChars) text = text.substr(0, kShownChars) + "...";
    return text;
}

using Json = nlohmann::ordered_json;

// Applies the change from `base` to `mine` onto `theirs`; false when their shapes differ.
bool Merge(const Json& theirs, const Json& base, const Json& mine, Json& out) {
    // Tested before any shape, so an unchanged value keeps the stored one even when that has
    // another type.
    if (mine == base) {
        out = theirs;
        return true;
    }
    if (mine.is_number_integer() && base.is_number_integer() && theirs.is_number_integer()) {
        using Limits = std::numeric_limits<std::int32_t>;
        // With base 3, mine 5 and theirs 10 the sum is 12. It is formed in 64 bits so that 32-bit
        // counts cannot overflow before the clamp: a stored 2147483647 raised by 1 stays
        // 2147483647.
        const long long sum =
            theirs.get<long long>() + mine.get<long long>() - base.get<long long>();
        out = std::clamp<long long>(sum, Limits::min(), Limits::max());
        return true;
    }
    if (mine.is_object() && base.is_object()) {
        if (!theirs.is_object()) return false;
        // Starting from the stored object keeps members that only it has. A member that `mine`
        // dropped is not removed either, since the loop visits only the names in `mine`.
        out = theirs;
        for (const auto& [name, value] : mine.items()) {
            const auto before = base.find(name);
            const auto stored = theirs.find(name);
            // With no counterpart in `base` or in the stored object there is no change to work
            // out, so the value is taken whole.
            if (before == base.end() || stored == theirs.end()) {
                out[name] = value;
            } else if (!Merge(*stored, *before, value, out[name])) {
                return false;
            }
        }
        return true;
    }
    if (mine.is_array() && base.is_array()) {
        // Elements are paired by position, so a list that grew or shrank between `base` and `mine`
        // cannot be matched and is refused. The stored list may differ in length: its extra
        // elements stay, and missing ones are appended from `mine`.
        if (!theirs.is_array() || mine.size() != base.size()) return false;
        out = theirs;
        for (std::size_t i = 0; i < mine.size(); ++i) {
            if (i >= theirs.size())
                out.push_back(mine[i]);
            else if (!Merge(theirs[i], base[i], mine[i], out[i]))
                return false;
        }
        return true;
    }
    // Other changed values, such as strings and booleans, end up here. One that kept its type
    // since `base` replaces the stored value, whose own type is not looked at.
    if (mine.type() != base.type()) return false;
    out = mine;
    return true;
}

}  // namespace

std::optional<std::string> RecordJson::MergeChanges(std::string_view theirs, std::string_view base,
                                                    std::string_view mine) {
    std::string why;
    const auto stored = Parse(theirs, why);
    const auto from = Parse(base, why);
    const auto to = Parse(mine, why);
    // The reason in `why` is dropped: the caller learns only that there is no merged text.
    if (!stored || !from || !to) return std::nullopt;
    Json merged;
    if (!Merge(*stored, *from, *to, merged)) return std::nullopt;
    return merged.dump();
}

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
    // The scan gives up one level past the limit, so 32 levels are accepted and anything deeper
    // reports 33.
    if (NestingDepth(text, kMaxDepth) > kMaxDepth) {
        why = "the text is nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    // The last argument turns exceptions off, so a bad text comes back as a discarded value.
    auto value = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        why = "the text is not valid JSON";
        return std::nullopt;
    }
    return value;
}

// A single pass without recursion, so a deeply nested text costs no stack. For [{"a":"[["}] the
// result is 2, because the brackets inside the string are skipped.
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
            // The depth > 0 condition keeps stray closing brackets from driving the count below
            // zero and hiding later nesting: "]][" still counts as 1. Whether brackets match is
            // left to the parser.
            --depth;
        }
    }
    return deepest;
}

bool RecordJson::ReadInt(const nlohmann::ordered_json& object, const char* name, std::int32_t& out,
                         std::string& why) {
    auto member = object.find(name);
    // An absent member is a success that leaves `out` alone, so the caller's value serves as the
    // default.
    if (member == object.end()) return true;
    using Limits = std::numeric_limits<std::int32_t>;
    // A number written as 3.0 is a floating-point value to the library and is refused, as is
    // 3000000000, which fails the range test; both get the message below.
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
    // The numbers 0 and 1 are not taken for booleans.
    if (member->is_boolean()) {
        out = member->get<bool>();
        return true;
    }
    why = std::string(name) + " is " + Shown(*member) + ", not true or false";
    return false;
}

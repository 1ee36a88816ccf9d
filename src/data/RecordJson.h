#pragma once
// Careful reading of stored JSON texts: size and nesting are checked before any value is built
// (the JSON library copies and prints values recursively, so a very deep text would exhaust the
// stack), and members are read only when they hold a value of the expected type.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

class RecordJson {
  public:
    // The longest stored text that is read.
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;
    // The deepest nesting of arrays and objects that is read.
    static constexpr int kMaxDepth = 32;

    // The parsed value of `text`, which must be exactly one JSON text; empty with `why` set when
    // the text is too long, too deeply nested, holds a NUL byte or is not valid JSON.
    static std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string& why);
    // The deepest nesting of arrays and objects in `text`, counting only brackets outside
    // strings; stops counting once `limit` is passed.
    static int NestingDepth(std::string_view text, int limit);

    // The stored text `theirs` with the changes that took `base` to `mine`, for a record the game
    // began from `base` without having read what was stored: members where `mine` equals `base`
    // keep the stored value, an integer changed by d becomes the stored one plus d (a count of
    // wins made meanwhile adds to the stored count), any other changed value becomes `mine`'s.
    // Empty when the texts cannot be read or their shapes differ (the stored one then stays).
    static std::optional<std::string> MergeChanges(std::string_view theirs, std::string_view base,
                                                   std::string_view mine);

    // Sets `out` from member `name` of `object` when it is present. False with `why` set when it
    // is present but not an integer within 32 bits or not a boolean.
    static bool ReadInt(const nlohmann::ordered_json& object, const char* name, std::int32_t& out,
                        std::string& why);
    static bool ReadBool(const nlohmann::ordered_json& object, const char* name, bool& out,
                         std::string& why);
};

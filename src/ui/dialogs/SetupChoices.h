#pragma once
// The board size and line length rules both setup dialogs share: reading the row count from the
// chosen size text, offering the line lengths that fit that board (3 up to the row count, never
// more than 5), and reading the chosen length and difficulty back. Texts that cannot be read
// give no value and a warning naming the dialog, so Play can refuse instead of guessing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rules/Define.h"

namespace eng {
class Dropdown;
class Image;
}  // namespace eng

class SetupChoices {
  public:
    static constexpr std::int32_t kMinLinkNum = 3;
    static constexpr std::int32_t kMaxLinkNum = 5;

    // The row count a size text begins with: its first digit, or its first two digits when the
    // first is below 3 ("10 x 10" is 10). Empty when the text does not begin with a digit.
    static std::optional<std::int32_t> ReadRowNum(std::string_view text);
    // A line-length text read whole as a decimal number; empty when it is anything else.
    static std::optional<std::int32_t> ReadLinkNum(std::string_view text);
    // "Easy", "Medium", "Hard" exactly; anything else is easy.
    static Define::LevelGrade ReadGrade(std::string_view text);

    // The row count of the size chosen now; empty (logged) when there is none to read.
    static std::optional<std::int32_t> ChosenRowNum(const eng::Dropdown& size,
                                                    std::string_view dialog);
    // The line length chosen now; empty (logged) when the list is empty or the text unreadable.
    static std::optional<std::int32_t> ChosenLinkNum(const eng::Dropdown& align,
                                                     std::string_view dialog);
    // The difficulty chosen now; easy when the list has no such choice.
    static Define::LevelGrade ChosenGrade(const eng::Dropdown* difficulty);

    // Refills `align` with the lengths that fit the size chosen now, each carrying `itemBG`'s
    // picture. A choice past the new end comes back to the last (longest) length offered, so
    // the list never points outside itself while it has options.
    static void RebuildAlignList(const eng::Dropdown& size, eng::Dropdown& align,
                                 const eng::Image* itemBG, std::string_view dialog);
};

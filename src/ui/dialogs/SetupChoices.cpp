/*
 * Turns the texts picked in the setup drop-downs into rule values and keeps the line-length list
 * in step with the board size. The Chosen functions fetch the selected option and pass its text to
 * the matching Read function. A missing or unreadable size or length gives nullopt and a warning
 * that names the dialog, while the grade falls back to easy.
 */
#include "ui/dialogs/SetupChoices.h"

#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The option at the drop-down's value, or null when the value is outside its list.
const eng::Dropdown::OptionData* ChosenOption(const eng::Dropdown& dropdown) {
    // The returned pointer leads into this list, so it must be used before the options are
    // rebuilt.
    const auto& options = dropdown.Options();
    const int value = dropdown.Value();
    if (value < 0 || std::size_t(value) >= options.size()) return nullptr;
    return &options[std::size_t(value)];
}
}  // namespace

std::optional<std::int32_t> SetupChoices::ReadRowNum(std::string_view text) {
    if (text.empty() || !IsDigit(text[0])) return std::nullopt;
    const std::int32_t first = text[0] - '0';
    // A second digit is read only after a first digit below 3: "3x3" gives 3 at once, while
    // "15x15" goes on to 1 * 10 + 5 = 15.
    if (first >= 3 || text.size() < 2 || !IsDigit(text[1])) return first;
    return first * 10 + (text[1] - '0');
}

std::optional<std::int32_t> SetupChoices::ReadLinkNum(std::string_view text) {
    // from_chars accepts a minus sign by itself, so negative text is turned away first.
    if (text.empty() || text[0] == '-') return std::nullopt;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "5" passes, "5x" stops before the end, and a value too
    // large for 32 bits sets ec.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// The match is exact and case-sensitive; any other text counts as easy.
Define::LevelGrade SetupChoices::ReadGrade(std::string_view text) {
    if (text == "Medium") return Define::LevelGrade::medium;
    if (text == "Hard") return Define::LevelGrade::hard;
    return Define::LevelGrade::easy;
}

std::optional<std::int32_t> SetupChoices::ChosenRowNum(const eng::Dropdown& size,
                                                       std::string_view dialog) {
    const eng::Dropdown::OptionData* option = ChosenOption(size);
    if (!option) {
        eng::log::Warning(dialog, ": no board size is chosen (option ", size.Value(), " of ",
                          int(size.Options().size()), ")");
        return std::nullopt;
    }
    std::optional<std::int32_t> rows = ReadRowNum(option->text);
    if (!rows)
        eng::log::Warning(dialog, ": the board size \"", option->text,
                          "\" does not begin with a row count");
    return rows;
}

std::optional<std::int32_t> SetupChoices::ChosenLinkNum(const eng::Dropdown& align,
                                                        std::string_view dialog) {
    const eng::Dropdown::OptionData* option = ChosenOption(align);
    if (!option) {
        eng::log::Warning(dialog, ": no line length is offered for this board size");
        return std::nullopt;
    }
    std::optional<std::int32_t> length = ReadLinkNum(option->text);
    if (!length)
        eng::log::Warning(dialog, ": the line length \"", option->text, "\" is not a number");
    return length;
}

// A null drop-down is allowed and gives easy, as does a value outside its list.
Define::LevelGrade SetupChoices::ChosenGrade(const eng::Dropdown* difficulty) {
    const eng::Dropdown::OptionData* option = difficulty ? ChosenOption(*difficulty) : nullptr;
    return option ? ReadGrade(option->text) : Define::LevelGrade::easy;
}

void SetupChoices::RebuildAlignList(const eng::Dropdown& size, eng::Dropdown& align,
                                    const eng::Image* itemBG, std::string_view dialog) {
    auto& options = align.Options();
    // Cleared before the size is read, so an unreadable size leaves no lengths from the previous
    // board on offer.
    options.clear();
    const std::optional<std::int32_t> rows = ChosenRowNum(size, dialog);
    if (rows && *rows >= kMinLinkNum) {
        const std::string image = itemBG ? itemBG->sprite : std::string{};
        // A line can't be longer than the board side, so the smaller of the side and kMaxLinkNum
        // ends the list.
        for (std::int32_t length = kMinLinkNum; length <= std::min(*rows, kMaxLinkNum); ++length)
            options.push_back({std::to_string(length), image});
    }
    // The old choice is an index, kept while it still fits. With 2 options left, index 4 becomes 1
    // and -1 becomes 0; an empty list leaves the value alone.
    const int value = align.Value();
    if (!options.empty() && (value < 0 || std::size_t(value) >= options.size()))
        align.SetValue(value < 0 ? 0 : int(options.size()) - 1);
    // Needed even when the index stayed the same, since the options behind it were replaced.
    align.RefreshShownValue();
}

// The art assets share one style: every SVG is drawn on the same 100 x 100 grid in colours of the
// game's palette only, so a piece, an icon and a button never disagree about what blue is; the
// launcher's icon keeps to the palette as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ui/templates/ViewKit.h"

namespace {

namespace fs = std::filesystem;
using Palette = ViewKit::Palette;

// A file that cannot be opened gives an empty string, not an error, so callers need a check that
// fails on empty text.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Channels must match exactly; alpha is left out because #RRGGBB carries none.
bool InPalette(unsigned r, unsigned g, unsigned b) {
    const eng::Color colours[] = {
        Palette::background, Palette::letterbox, Palette::panel,    Palette::dim,
        Palette::ink,        Palette::softInk,   Palette::primary,  Palette::primaryInk,
        Palette::secondary,  Palette::highlight, Palette::blue,     Palette::red,
        Palette::gold,       Palette::goldEdge,  Palette::switchOn, Palette::switchOff};
    for (const eng::Color& c : colours)
        if (c.r == r && c.g == g && c.b == b) return true;
    return false;
}

TEST(ArtStyle, EverySvgIsOnTheSameGridInPaletteColoursOnly) {
    const fs::path art = fs::path(KINROW_TEST_SOURCE_DIR) / "assets" / "art";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(art))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    // Without this an empty folder would pass, as the loop below would check nothing.
    ASSERT_GE(files.size(), 8u) << art;
    // The closing \b demands exactly six digits, so the start of an eight-digit value is not taken
    // for a colour.
    const std::regex hex("#([0-9A-Fa-f]{6})\\b");
    // Matches words such as fill="red". The lookahead spares only the exact value none, and values
    // starting with # never match because letters must follow the quote.
    const std::regex named(R"((fill|stroke)="(?!none")[a-zA-Z]+")");
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string svg = Read(file);
        EXPECT_NE(svg.find("viewBox=\"0 0 100 100\""), std::string::npos);
        EXPECT_FALSE(std::regex_search(svg, named)) << "colours are written as #RRGGBB";
        int colours = 0;
        for (std::sregex_iterator it(svg.begin(), svg.end(), hex), end; it != end; ++it) {
            // Group 1 is the digits without the #. For #1A2B3C the shifts give 0x1A, 0x2B and
            // 0x3C; six digits leave nothing above the red byte, so it needs no mask.
            const unsigned value = unsigned(std::stoul((*it)[1].str(), nullptr, 16));
            EXPECT_TRUE(InPalette(value >> 16, (value >> 8) & 0xff, value & 0xff))
                << (*it)[0].str() << " is not a colour of the palette";
            ++colours;
        }
        // A file in which the pattern found nothing would otherwise pass unexamined.
        EXPECT_GT(colours, 0);
    }
}

TEST(ArtStyle, TheIconIsInPaletteColoursToo) {
    const std::string svg = Read(fs::path(KINROW_TEST_SOURCE_DIR) / "packaging" / "kinrow.svg");
    // Stops at a missing or empty icon, before the colour count fails with a less direct message.
    ASSERT_FALSE(svg.empty());
    const std::regex hex("#([0-9A-Fa-f]{6})\\b");
    int colours = 0;
    for (std::sregex_iterator it(svg.begin(), svg.end(), hex), end; it != end; ++it, ++colours) {
        const unsigned value = unsigned(std::stoul((*it)[1].str(), nullptr, 16));
        EXPECT_TRUE(InPalette(value >> 16, (value >> 8) & 0xff, value & 0xff))
            << (*it)[0].str() << " is not a colour of the palette";
    }
    EXPECT_GT(colours, 0);
}

}  // namespace

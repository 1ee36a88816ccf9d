// Legibility, in each of the four looks (light and dark, at normal and at higher contrast): every
// ink of the palette on every surface it can lie on reaches a contrast of 4.5:1 (7:1 at higher
// contrast), the pieces 3:1 against their cells, and so does every text the screens draw,
// measured against what is really drawn beneath it, on every screen and in every state a round
// leads to.
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>

#include "data/DataLevels.h"
#include "engine/render/DrawList.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "rules/players/DataGameResult.h"
#include "support/GameSceneTest.h"
#include "ui/dialogs/UIMenu.h"
#include "ui/templates/StylePalettes.h"
#include "ui/templates/ViewKit.h"

namespace {

using eng::Color;
using Palette = ViewKit::Palette;

// Relative luminance of an sRGB colour, as contrast ratios are defined on it.
double Luminance(Color c) {
    auto channel = [](unsigned char v) {
        const double s = double(v) / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` blended over the opaque `below` by its alpha, as the painter blends.
Color Over(Color top, Color below) {
    const double a = double(top.a) / 255.0;
    auto mix = [a](unsigned char t, unsigned char b) {
        return static_cast<unsigned char>(std::lround(double(t) * a + double(b) * (1.0 - a)));
    };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255};
}

std::string Describe(Color c) {
    std::ostringstream out;
    out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
    return out.str();
}

struct Named {
    const char* name;
    Palette::Tone tone;
};

// One of the four looks, with the least contrast its texts must reach.
struct Look {
    const char* name;
    eng::Appearance::Settings settings;
    double least;
};
const Look kLooks[] = {{"Light", {false, false, false}, 4.5},
                       {"LightMoreContrast", {false, true, false}, 7.0},
                       {"Dark", {true, false, false}, 4.5},
                       {"DarkMoreContrast", {true, true, false}, 7.0}};

void PrintTo(const Look& look, std::ostream* os) {
    *os << look.name;
}

class PaletteOfLook : public ::testing::TestWithParam<Look> {
  protected:
    Color Of(Palette::Tone tone) const {
        const auto& s = GetParam().settings;
        return StylePalettes::ColoursOf(s.dark, s.moreContrast)[tone];
    }
};

TEST_P(PaletteOfLook, EveryInkOnEverySurfaceAndThePiecesOnTheirCellsStandOut) {
    const double least = GetParam().least;
    // The inks texts are written in, and the surfaces they are written on: the ground, cards,
    // secondary buttons and cells, and the chosen item of an open list.
    const Named inks[] = {{"ink", Palette::kInk},
                          {"softInk", Palette::kSoftInk},
                          {"blue", Palette::kBlue},
                          {"red", Palette::kRed}};
    const Named surfaces[] = {{"background", Palette::kBackground},
                              {"panel", Palette::kPanel},
                              {"secondary", Palette::kSecondary},
                              {"highlight", Palette::kHighlight}};
    for (const Named& ink : inks)
        for (const Named& surface : surfaces) {
            SCOPED_TRACE(std::string(ink.name) + " on " + surface.name);
            EXPECT_GE(Contrast(Of(ink.tone), Of(surface.tone)), least);
        }
    // Captions of primary buttons, and the save notice's texts on its banner.
    EXPECT_GE(Contrast(Of(Palette::kPrimaryInk), Of(Palette::kPrimary)), least);
    EXPECT_GE(Contrast(Of(Palette::kInk), Of(Palette::kNotice)), least);
    EXPECT_GE(Contrast(Of(Palette::kNoticeSoftInk), Of(Palette::kNotice)), least);
    // The computer's view: its number on the tint at its faintest and at its strongest.
    for (unsigned char alpha : {24, 140}) {
        Color tint = Of(Palette::kHeat);
        tint.a = alpha;
        EXPECT_GE(Contrast(Of(Palette::kInk), Over(tint, Of(Palette::kSecondary))), least)
            << int(alpha);
    }
    // Pieces and winning lines against the cells and the board they lie on.
    for (Palette::Tone piece : {Palette::kBlue, Palette::kRed})
        for (Palette::Tone cell : {Palette::kSecondary, Palette::kPanel})
            EXPECT_GE(Contrast(Of(piece), Of(cell)), 3.0) << int(piece) << " on " << int(cell);
}

// The light look at normal contrast is the palette as it is written.
TEST(Palette, TheLightLookIsThePaletteAsWritten) {
    const auto& light = StylePalettes::ColoursOf(false, false);
    for (const Color& c : {Palette::background, Palette::ink, Palette::softInk, Palette::primary,
                           Palette::blue, Palette::red, Palette::gold, Palette::dim})
        EXPECT_EQ(light[c.tone], c) << int(c.tone);
    const eng::Palette drawn = StylePalettes::For({});
    EXPECT_EQ(drawn.Resolve(Palette::ink), Palette::ink);
    EXPECT_EQ(drawn.art, nullptr);
    EXPECT_EQ(drawn.edge, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Looks, PaletteOfLook, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Palette, ContrastIsMeasuredAsDefined) {
    EXPECT_NEAR(Contrast({0, 0, 0, 255}, {255, 255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(Contrast({118, 118, 118, 255}, {255, 255, 255, 255}), 4.54, 0.01);
    EXPECT_NEAR(Contrast({255, 255, 255, 255}, {255, 255, 255, 255}), 1.0, 1e-9);
    EXPECT_EQ(Over({0, 0, 0, 128}, {200, 100, 50, 255}), (Color{100, 50, 25, 255}));
}

// One moment of the game to look at: how to get there from the menu.
struct Moment {
    const char* name;
    std::function<void(class Steps&)> reach;
};

void PrintTo(const Moment& m, std::ostream* os) {
    *os << m.name;
}

// The ways from the menu to each moment, as a player goes.
class Steps : public GameSceneTest {
  public:
    void Menu(const std::string& control) {
        Click("UIMenu/" + control);
        Settle();
    }
    void OpenList(const std::string& path) {
        Click(path);
        ASSERT_TRUE(At(path).GetComponent<eng::Dropdown>()->IsOpen()) << path;
    }
    void Play(std::shared_ptr<DataLevel> level, bool custom) {
        ctrl->uiMenu->Close(false, false, nullptr);
        if (custom)
            ctrl->StartFightGame(std::move(level));
        else
            ctrl->StartGame(std::move(level));
        Settle();
    }
    void PlayLevel1(int winTimesBefore = 0) {
        auto level = DataLevels::Instance()->GetLevel(1);
        level->WinTimes = winTimesBefore;
        Play(level, false);
    }
    void Cells(std::initializer_list<int> cells) {
        for (int cell : cells) {
            Click("UIGame/Board/" + std::to_string(cell));
            Settle();
        }
    }
    void Result(Define::Pieces side) {
        result.SetGameResult(side);
        ctrl->ShowGameResult(result);
        Settle();
    }
    void Rate() {
        ctrl->ShowTipRate();
        Settle();
    }
    // A practice game against the computer with its view on, after the computer's first move.
    void ComputersView() {
        Play(std::make_shared<DataLevel>(5, 4, Define::LevelGrade::medium), true);
        Click("UIGame/View");
        Settle();
        Cells({12});
        Settle();
    }

    DataGameResult result;
};

class Legibility : public Steps, public ::testing::WithParamInterface<std::tuple<Look, Moment>> {};
class ColourSources : public Steps, public ::testing::WithParamInterface<Moment> {};

// The node's path from its top-level node, for the failure message.
std::string PathOf(const eng::Node* node) {
    std::string path;
    for (; node; node = node->Parent())
        path = node->Name() + (path.empty() ? "" : "/" + path);
    return path;
}

bool Covers(const eng::render::DrawCommand& cmd, eng::Vec2 p) {
    return cmd.kind == eng::render::DrawCommand::Kind::box && cmd.rotation == 0.0f &&
           cmd.color.a > 0 && std::abs(p.x - cmd.centre.x) < cmd.size.x * 0.5f &&
           std::abs(p.y - cmd.centre.y) < cmd.size.y * 0.5f;
}

TEST_P(Legibility, EveryTextInFrontStandsOutFromWhatIsDrawnBeneathIt) {
    const auto& [look, moment] = GetParam();
    BuildAndStart();
    scene.GetAppearance().Set(look.settings);
    Settle();
    moment.reach(*this);
    const auto drawn = eng::render::DrawList::Build(scene);
    int texts = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const auto& text = drawn[i];
        if (text.kind != eng::render::DrawCommand::Kind::text) continue;
        const eng::Vec2 at = text.centre;
        // A text with anything drawn over it lies behind a dialog's dim: not for reading now.
        bool covered = false;
        for (std::size_t j = i + 1; j < drawn.size() && !covered; ++j)
            covered = Covers(drawn[j], at);
        if (covered) continue;
        Color beneath{255, 255, 255, 255};
        for (std::size_t j = 0; j < i; ++j)
            if (Covers(drawn[j], at)) beneath = Over(drawn[j].color, beneath);
        const Color ink = Over(text.color, beneath);
        ++texts;
        EXPECT_GE(Contrast(ink, beneath), look.least)
            << PathOf(text.node) << " \"" << text.text << "\": " << Describe(ink) << " on "
            << Describe(beneath);
    }
    EXPECT_GT(texts, 0);
}

// Every colour the screens use comes from the palette, so that every look recolours it all:
// only the transparent pointer catcher and the open list's shadow, dark in every look, are fixed.
TEST_P(ColourSources, EveryColourDrawnIsOneOfThePalette) {
    BuildAndStart();
    Settle();
    GetParam().reach(*this);
    for (eng::Component* c : scene.AllComponents()) {
        if (!c->IsActiveAndEnabled()) continue;  // not drawn
        const std::string path = PathOf(&c->GetNode());
        if (auto* image = dynamic_cast<eng::Image*>(c)) {
            // Art is drawn untinted, in its own (recoloured) colours.
            if (!image->sprite.empty() || image->color.a == 0 || c->GetNode().Name() == "Shadow")
                continue;
            EXPECT_NE(image->color.tone, 0) << path;
        } else if (auto* text = dynamic_cast<eng::Text*>(c)) {
            EXPECT_NE(text->color.tone, 0) << path << " \"" << text->text << "\"";
        }
    }
}

using L = Steps;
const Moment kMoments[] = {
    Moment{"Menu", [](L&) {}},
    Moment{"Options", [](L& t) { t.Menu("Options"); }},
    Moment{"LevelList", [](L& t) { t.Menu("Levels"); }},
    Moment{"OnePlayerSetup", [](L& t) { t.Menu("OnePlayer"); }},
    Moment{"OnePlayerSizeList",
           [](L& t) {
               t.Menu("OnePlayer");
               t.OpenList("UITipOnePlayer/Size");
           }},
    Moment{"OnePlayerAlignList",
           [](L& t) {
               t.Menu("OnePlayer");
               t.OpenList("UITipOnePlayer/Align");
           }},
    Moment{"OnePlayerDifficultyList",
           [](L& t) {
               t.Menu("OnePlayer");
               t.OpenList("UITipOnePlayer/Difficulty");
           }},
    Moment{"TwoPlayerSetup", [](L& t) { t.Menu("TowPlayers"); }},
    Moment{"TwoPlayerSizeList",
           [](L& t) {
               t.Menu("TowPlayers");
               t.OpenList("UITipTowPlayer/Size");
           }},
    Moment{"TwoPlayerRound",
           [](L& t) {
               t.Play(std::make_shared<DataLevel>(3, 3), true);
               t.Cells({0, 4});
           }},
    Moment{"TwoPlayerRoundOn9x9",
           [](L& t) {
               t.Play(std::make_shared<DataLevel>(9, 5), true);
               t.Cells({40, 41});
           }},
    Moment{"Level1Round", [](L& t) { t.PlayLevel1(); }},
    Moment{"Level1Won",
           [](L& t) {
               t.PlayLevel1();
               t.Result(Define::Pieces::O);
           }},
    Moment{"Level1WonOpeningTheNext",
           [](L& t) {
               t.PlayLevel1(2);
               t.Result(Define::Pieces::O);
           }},
    Moment{"Level1Lost",
           [](L& t) {
               t.PlayLevel1();
               t.Result(Define::Pieces::X);
           }},
    Moment{"Level1Drawn",
           [](L& t) {
               t.PlayLevel1();
               t.Result(Define::Pieces::empty);
           }},
    Moment{"CustomOnePlayerWon",
           [](L& t) {
               t.Play(std::make_shared<DataLevel>(5, 4, Define::LevelGrade::medium), true);
               t.Result(Define::Pieces::O);
           }},
    Moment{"TwoPlayerWonByO",
           [](L& t) {
               t.Play(std::make_shared<DataLevel>(3, 3), true);
               t.Result(Define::Pieces::O);
           }},
    Moment{"TwoPlayerWonByX",
           [](L& t) {
               t.Play(std::make_shared<DataLevel>(3, 3), true);
               t.Result(Define::Pieces::X);
           }},
    Moment{"TwoPlayerDrawn",
           [](L& t) {
               t.Play(std::make_shared<DataLevel>(3, 3), true);
               t.Result(Define::Pieces::empty);
           }},
    Moment{"ComputersViewOn5x5", [](L& t) { t.ComputersView(); }},
    Moment{"RatingPrompt", [](L& t) { t.Rate(); }}};

INSTANTIATE_TEST_SUITE_P(Screens, Legibility,
                         ::testing::Combine(::testing::ValuesIn(kLooks),
                                            ::testing::ValuesIn(kMoments)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });
INSTANTIATE_TEST_SUITE_P(Screens, ColourSources, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The appearance the desktop asks for, as the engine carries it out: tones drawn through the
// active palette, control shades and outlines by the palette, SVG colours swapped, the
// environment's overrides, changes posted from another thread, and tween players under reduced
// motion.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

#include "engine/Appearance.h"
#include "engine/AppearanceOverrides.h"
#include "engine/render/ArtColours.h"
#include "engine/render/DrawList.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TweenPlayer.h"
#include "support/InputDriver.h"
#include "support/TestScene.h"

namespace {
using eng::Color;
using eng::render::DrawCommand;
using eng::render::DrawList;

// Checks how appearance settings and palettes reach what is drawn and animated. Colours are
// resolved when DrawList::Build runs: components keep the colour and tone they were given, and the
// built commands carry the palette's result, so a test builds a new list after SetPalette.
// Settings take another path, from the environment overrides or a post from another thread into
// the scene's Appearance, which tells its listeners and shortens or stops tween players. The
// expected colours are worked out from the 250, 40 and 200 greys of one shared dark palette.
constexpr unsigned char kInk = 3;
constexpr unsigned char kFace = 4;

// The fixture's scene starts without a palette, which lets a test check the plain look first and
// then switch.
class AppearanceTest : public SceneTest {
  protected:
    // A palette that draws tone 3 white and tone 4 dark grey, lightening shades, with edges.
    static eng::Palette Dark() {
        // Returned by value, so a test can add to its own copy, as the art test does, without
        // affecting the others.
        eng::Palette p;
        p.Set(kInk, {250, 250, 250, 255});
        p.Set(kFace, {40, 40, 40, 255});
        p.shadeToward = {255, 255, 255, 255};
        p.edge = 2.0f;
        p.edgeColor = {200, 200, 200, 255};
        return p;
    }
    const DrawCommand* Find(const std::vector<DrawCommand>& list, DrawCommand::Kind kind,
                            const eng::Node& node) {
        for (const auto& cmd : list)
            if (cmd.kind == kind && cmd.node == &node) return &cmd;
        return nullptr;
    }
};

// Commands follow node order and then component order: the face's image is 0, its text 1 and the
// fixed image 2. The image's alpha of 120 must survive although the palette colour has 255, or
// translucent faces would turn solid.
TEST_F(AppearanceTest, TonesAreDrawnInThePalettesColourKeepingTheirOwnAlpha) {
    eng::Node& face = scene.CreateNode("face");
    auto& image = face.AddComponent<eng::Image>();
    image.color = {222, 230, 238, 120, kFace};
    auto& text = face.AddComponent<eng::Text>();
    text.text = "Play";
    text.color = {40, 48, 64, 255, kInk};
    eng::Node& fixed = scene.CreateNode("fixed");
    fixed.AddComponent<eng::Image>().color = {1, 2, 3, 255};

    // No palette set: everything as written.
    auto list = DrawList::Build(scene);
    EXPECT_EQ(list[0].color, (Color{222, 230, 238, 120}));
    EXPECT_EQ(list[1].color, (Color{40, 48, 64, 255}));

    scene.SetPalette(Dark());
    list = DrawList::Build(scene);
    EXPECT_EQ(list[0].color, (Color{40, 40, 40, 120}));
    EXPECT_EQ(list[1].color, (Color{250, 250, 250, 255}));
    EXPECT_EQ(list[2].color, (Color{1, 2, 3, 255})) << "a fixed colour is left alone";
    // One SetPalette call counts as one generation; building lists does not advance it.
    EXPECT_EQ(scene.PaletteGeneration(), 1u);
}

// Shading applies to fixed colours as well as tones, so the inputs here carry no tone. The light
// factors are 0.92 for hover and 0.82 for pressed: 200 becomes 184 and 164.
TEST_F(AppearanceTest, HoverPressAndPreviewShadesMoveTowardsThePalettesShade) {
    auto& events = eng::EventSystem::Install(scene);
    eng::Node& node = scene.CreateNode("button");
    // The button needs an area for the queued pointer to land on.
    node.sizeDelta = {100, 100};
    auto& face = node.AddComponent<eng::Image>();
    face.color = {200, 100, 50, 255};
    // Takes its shade from the state of the button on the same node, unlike the cell below, which
    // is set to the pressed shade and has no control.
    face.followsControl = true;
    auto& button = node.AddComponent<eng::Button>();
    eng::Node& cell = scene.CreateNode("cell");
    auto& ground = cell.AddComponent<eng::Image>();
    ground.color = {200, 100, 50, 255};
    ground.shade = eng::Image::Shade::pressed;

    // Light: darker by the factors, as always.
    test::QueueHover(scene, node);
    Frames(1);
    // Fatal, since without a hovered button the first shade would be wrong for a reason unrelated
    // to colour.
    ASSERT_EQ(events.Hovered(), &button);
    auto list = DrawList::Build(scene);
    EXPECT_EQ(list[0].color, (Color{184, 92, 46, 255}));
    EXPECT_EQ(list[1].color, (Color{164, 82, 41, 255}));
    // Dark: the same share of the way to white.
    scene.SetPalette(Dark());
    list = DrawList::Build(scene);
    // The distance to white is covered by the same 8 and 18 percent, then rounded: hover gives 200
    // + 55 * 0.08 = 204.4, so 204, and pressed gives 200 + 55 * 0.18 = 209.9, so 210.
    EXPECT_EQ(list[0].color, (Color{204, 112, 66, 255}));
    EXPECT_EQ(list[1].color, (Color{210, 128, 87, 255}));
}

// An edged face alone adds nothing; the outline appears once the palette has an edge width.
TEST_F(AppearanceTest, EdgedFacesAreOutlinedOnlyWhereThePaletteAsksAndFadeWithTheirFace) {
    eng::Node& node = scene.CreateNode("cell");
    node.sizeDelta = {100, 100};
    node.alpha = 0.5f;
    auto& face = node.AddComponent<eng::Image>();
    face.color = {200, 200, 200, 255, kFace};
    face.cornerRadius = 10.0f;
    face.edged = true;
    EXPECT_EQ(DrawList::Build(scene).size(), 1u);
    scene.SetPalette(Dark());
    const auto list = DrawList::Build(scene);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].kind, DrawCommand::Kind::ring);
    EXPECT_EQ(list[1].centre, list[0].centre);
    EXPECT_FLOAT_EQ(list[1].thickness, 2.0f);
    EXPECT_FLOAT_EQ(list[1].cornerRadius, 10.0f);
    // The node's alpha of 0.5 applies to the outline too: 255 * 0.5 = 127.5, rounded to 128. The
    // colour is the palette's edge colour, not the face's.
    EXPECT_EQ(list[1].color, (Color{200, 200, 200, 128}));
}

TEST_F(AppearanceTest, ArtCarriesThePalettesColoursAndOnlyArtDoes) {
    auto swaps = std::make_shared<eng::render::ArtColours>();
    swaps->id = 7;
    eng::Palette palette = Dark();
    palette.art = swaps;
    scene.SetPalette(palette);
    eng::Node& art = scene.CreateNode("art");
    art.AddComponent<eng::Image>().sprite = "art/o.svg";
    eng::Node& box = scene.CreateNode("box");
    box.AddComponent<eng::Image>();
    const auto list = DrawList::Build(scene);
    // Compares pointers: the command shares the palette's swap table and does not copy it. The
    // image without a sprite gets null.
    EXPECT_EQ(list[0].art, swaps);
    EXPECT_EQ(list[1].art, nullptr);
}

// A colour counts as # followed by exactly six hex digits, in either case, and swapped ones are
// written in upper case.
TEST(ArtColours, SwapsEveryWrittenColourThatHasASwapAndNothingElse) {
    eng::render::ArtColours art;
    art.swaps = {{{0x2E, 0x6A, 0x91, 255}, {0x6E, 0xAC, 0xEC, 255}},
                 {{0xEC, 0xF1, 0xF5, 255}, {0x12, 0x16, 0x1C, 255}}};
    // The two rects hold five and seven digits; the seven-digit one begins with a colour that has
    // a swap, so matching six digits without looking at the next would corrupt it. The lone # at
    // the end checks that the scan stops at the end of the text.
    const std::string svg = R"(<circle stroke="#2E6A91" fill="#ecf1f5"/><g fill="#586374"/>)"
                            R"(<rect fill="#2E6A9"/><rect fill="#2E6A910"/>#)";
    EXPECT_EQ(art.Apply(svg), R"(<circle stroke="#6EACEC" fill="#12161C"/><g fill="#586374"/>)"
                              R"(<rect fill="#2E6A9"/><rect fill="#2E6A910"/>#)");
    // An empty swap table hands the text back unchanged.
    EXPECT_EQ(eng::render::ArtColours{}.Apply(svg), svg);
}

TEST(AppearanceOverrides, TheEnvironmentDecidesWhatItNamesAndReportsWhatItDoesNotKnow) {
    std::map<std::string, std::string> env;
    // Stands in for getenv, with null for an unset name. It holds env by reference, so assigning
    // env below changes what the next FromEnvironment call sees.
    auto read = [&env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    const eng::Appearance::Settings desktop{true, true, true};
    EXPECT_EQ(eng::AppearanceOverrides::FromEnvironment(read).Apply(desktop), desktop);

    env = {{"KINROW_APPEARANCE", "light"}, {"KINROW_CONTRAST", "more"}};
    auto some = eng::AppearanceOverrides::FromEnvironment(read);
    // The fields are dark, more contrast and reduced motion. Light and more settle the first two,
    // and the third comes from whatever is passed in: true from this desktop, false from the
    // default settings.
    EXPECT_EQ(some.Apply(desktop), (eng::Appearance::Settings{false, true, true}));
    EXPECT_EQ(some.Apply({}), (eng::Appearance::Settings{false, true, false}));
    EXPECT_FALSE(some.DecidesAll());
    EXPECT_EQ(some.Describe(), "KINROW_APPEARANCE=light KINROW_CONTRAST=more");

    env = {{"KINROW_APPEARANCE", "dark"},
           {"KINROW_CONTRAST", "normal"},
           {"KINROW_REDUCED_MOTION", "1"}};
    // A value that turns something off, such as normal, decides just as much as one that turns it
    // on.
    EXPECT_TRUE(eng::AppearanceOverrides::FromEnvironment(read).DecidesAll());

    // Values are case-sensitive, so Dark is unknown. An empty value counts as unset, which is why
    // three entries give two problems.
    env = {{"KINROW_APPEARANCE", "Dark"},
           {"KINROW_REDUCED_MOTION", "yes\x1b"},
           {"KINROW_CONTRAST", ""}};
    auto odd = eng::AppearanceOverrides::FromEnvironment(read);
    EXPECT_FALSE(odd.DecidesAny());
    EXPECT_EQ(odd.Apply(desktop), desktop);
    ASSERT_EQ(odd.problems.size(), 2u);
    EXPECT_EQ(odd.problems[0],
              "KINROW_APPEARANCE=Dark is neither dark nor light; the desktop decides");
    // The escape character must not reach the message, where it could drive the terminal that
    // shows the log.
    EXPECT_EQ(odd.problems[1].find('\x1b'), std::string::npos);
}

TEST_F(AppearanceTest, APostedChangeWakesTheLoopAndIsTakenWithTheNextFrameWithItsLine) {
    // Atomic because the waker can run on the posting thread.
    std::atomic<int> wakes{0};
    scene.GetAppearance().SetWaker([&wakes] { ++wakes; });
    std::vector<eng::Appearance::Settings> heard;
    scene.GetAppearance().Listen([&heard](const auto& s) { heard.push_back(s); });
    // Lets the new scene settle, so that the later need for a frame can come only from the post.
    Frames(1);
    EXPECT_FALSE(scene.NeedsFrame());
    std::thread([this] {
        scene.GetAppearance().Post({true, false, false}, "Appearance changed: dark");
    }).join();
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(scene.NeedsFrame());
    EXPECT_TRUE(heard.empty()) << "nothing changes between frames";
    Frames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].dark);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Appearance changed: dark"});
    // The same settings again change nothing.
    scene.GetAppearance().Post({true, false, false});
    Frames(1);
    EXPECT_EQ(heard.size(), 1u);
    // The waker refers to a local variable, while the scene belongs to the fixture and outlives
    // this body.
    scene.GetAppearance().SetWaker({});
}

// Reduced motion: a jump arrives at once, a fade plays only its alpha over at most 0.1 s, a
// still one rests at its end values; without it nothing changes.
TEST_F(AppearanceTest, ReducedMotionTurnsPlaysIntoJumpsFadesOrRest) {
    eng::Node& node = scene.CreateNode("n");
    auto& tween = node.AddComponent<eng::TweenPlayer>();
    tween.duration = 0.25f;
    tween.TweenScale({0.5f, 0.5f}, {1.0f, 1.0f});
    tween.TweenAlpha(0.0f, 1.0f);
    tween.TweenPosition({0, 0}, {100, 0});
    // Puts the node at its start values: half scale, alpha 0, position 0.
    tween.Sample(0.0f);
    EXPECT_FLOAT_EQ(tween.PlaySeconds(), 0.25f);
    scene.GetAppearance().Set({false, false, true});

    tween.reduced = eng::TweenPlayer::Reduced::jump;
    EXPECT_FLOAT_EQ(tween.PlaySeconds(), 0.0f);
    // No frames are run after this call, so the end position has to be set inside PlayForward
    // itself.
    tween.PlayForward();
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_EQ(node.anchoredPosition, (eng::Vec2{100, 0}));
    tween.PlayReverse();
    EXPECT_EQ(node.anchoredPosition, (eng::Vec2{0, 0}));

    tween.reduced = eng::TweenPlayer::Reduced::still;
    // Even a reverse play rests at the end values. The reversed jump before it left alpha at 0 and
    // scale at 0.5, so the values below come from this call.
    tween.PlayReverse();
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_FLOAT_EQ(node.alpha, 1.0f);
    EXPECT_EQ(node.localScale, (eng::Vec2{1, 1}));

    tween.reduced = eng::TweenPlayer::Reduced::fade;
    // The shorter of the 0.25 s duration and the 0.1 s cap.
    EXPECT_FLOAT_EQ(tween.PlaySeconds(), 0.1f);
    tween.Sample(0.0f);
    tween.PlayForward();
    // Three frames of 1/60 s are half of the 0.1 s fade, so the alpha should be near 0.5, while
    // scale and position already sit at their end values.
    Frames(3);  // 0.05 s
    EXPECT_TRUE(tween.IsRunning());
    EXPECT_NEAR(node.alpha, 0.5f, 0.02f) << "a plain, linear fade";
    EXPECT_EQ(node.localScale, (eng::Vec2{1, 1})) << "nothing but the alpha moves";
    EXPECT_EQ(node.anchoredPosition, (eng::Vec2{100, 0}));
    // Seven frames in all make about 0.117 s, just past the end of the fade.
    Frames(4);
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_FLOAT_EQ(node.alpha, 1.0f);

    // The fade mode is still set on the tween, but it has no effect once the setting is off, and
    // the full duration returns.
    scene.GetAppearance().Set({});
    EXPECT_FLOAT_EQ(tween.PlaySeconds(), 0.25f);
    tween.PlayReverse();
    Frames(3);
    EXPECT_TRUE(tween.IsRunning());
    EXPECT_LT(node.localScale.x, 1.0f) << "full motion again";
}

}  // namespace

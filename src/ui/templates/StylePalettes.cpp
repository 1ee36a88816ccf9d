/*
 * Turns the appearance settings into the palette the scene draws with. Each look is a full table
 * of colours indexed by tone, made once by laying a short list of overrides on the light colours.
 * For copies the table of the chosen look into a palette and adds the outline, focus and art
 * settings, and Follow hands that palette to the scene now and again on each change. The two flags
 * are turned into an index by LookIndex, and the tables of looks and of art swaps must both keep
 * its order.
 */
#include "ui/templates/StylePalettes.h"

#include <memory>

#include "engine/Scene.h"

namespace {
using Palette = ViewKit::Palette;
using Colours = StylePalettes::Colours;

// One look's colour for each tone; a tone left out keeps its light colour.
struct Entry {
    // The slot of the look's table that this entry overwrites.
    Palette::Tone tone;
    eng::Color color;
};

// Fills the table in two passes: the light colours first, then the look's own entries over them.
// The array's length is deduced from the argument, so lists of different lengths need no
// terminator or count. A new tone has to be added to the light list below, or its slot stays
// value-initialised in looks that do not override it.
template <std::size_t N>
Colours Make(const Entry (&entries)[N]) {
    Colours out{};
    for (const eng::Color& c :
         {Palette::background, Palette::letterbox, Palette::focus,         Palette::panel,
          Palette::dim,        Palette::ink,       Palette::softInk,       Palette::primary,
          Palette::primaryInk, Palette::secondary, Palette::highlight,     Palette::blue,
          Palette::red,        Palette::gold,      Palette::goldEdge,      Palette::switchOn,
          Palette::switchOff,  Palette::notice,    Palette::noticeSoftInk, Palette::heat})
        out[c.tone] = {c.r, c.g, c.b, c.a};
    for (const Entry& e : entries)
        out[e.tone] = e.color;
    return out;
}

// An array cannot have zero entries, so the plain light look carries one that restates its own
// background.
const Entry kNone[] = {{Palette::kBackground, Palette::background}};

// Darker inks on the same grounds: every text at least 7:1.
const Entry kLightMore[] = {
    {Palette::kInk, {14, 18, 26, 255}},          {Palette::kSoftInk, {44, 52, 64, 255}},
    {Palette::kBlue, {22, 72, 108, 255}},        {Palette::kRed, {136, 26, 42, 255}},
    {Palette::kPrimary, {22, 72, 108, 255}},     {Palette::kFocus, {20, 80, 200, 255}},
    {Palette::kNoticeSoftInk, {64, 44, 4, 255}},
};

// Deep blue-grey grounds, light inks; the sides' colours lightened to read on them; the primary
// buttons light with dark captions; the dim black.
const Entry kDark[] = {
    {Palette::kBackground, {18, 22, 28, 255}},
    {Palette::kLetterbox, {10, 13, 17, 255}},
    {Palette::kFocus, {120, 170, 255, 255}},
    {Palette::kPanel, {30, 36, 46, 255}},
    {Palette::kDim, {0, 0, 0, 140}},
    {Palette::kInk, {234, 238, 244, 255}},
    {Palette::kSoftInk, {170, 180, 194, 255}},
    {Palette::kPrimary, {122, 182, 232, 255}},
    {Palette::kPrimaryInk, {14, 22, 32, 255}},
    {Palette::kSecondary, {46, 54, 68, 255}},
    {Palette::kHighlight, {38, 60, 90, 255}},
    {Palette::kBlue, {110, 172, 236, 255}},
    {Palette::kRed, {248, 128, 138, 255}},
    {Palette::kGold, {245, 190, 70, 255}},
    {Palette::kGoldEdge, {214, 160, 48, 255}},
    {Palette::kSwitchOn, {72, 170, 122, 255}},
    {Palette::kSwitchOff, {92, 102, 118, 255}},
    {Palette::kNotice, {74, 56, 18, 255}},
    {Palette::kNoticeSoftInk, {236, 206, 150, 255}},
    {Palette::kHeat, {190, 120, 20, 255}},
};

// Laid on the light colours, not on kDark: a tone dropped from this list would show its light
// colour among the dark ones.
const Entry kDarkMore[] = {
    {Palette::kBackground, {6, 8, 12, 255}},
    {Palette::kLetterbox, {0, 0, 0, 255}},
    {Palette::kFocus, {140, 190, 255, 255}},
    {Palette::kPanel, {18, 22, 28, 255}},
    {Palette::kDim, {0, 0, 0, 140}},
    {Palette::kInk, {255, 255, 255, 255}},
    {Palette::kSoftInk, {212, 220, 230, 255}},
    {Palette::kPrimary, {150, 200, 255, 255}},
    {Palette::kPrimaryInk, {0, 0, 0, 255}},
    {Palette::kSecondary, {30, 36, 46, 255}},
    {Palette::kHighlight, {22, 40, 66, 255}},
    {Palette::kBlue, {150, 200, 255, 255}},
    {Palette::kRed, {255, 170, 178, 255}},
    {Palette::kGold, {250, 200, 80, 255}},
    {Palette::kGoldEdge, {224, 172, 56, 255}},
    {Palette::kSwitchOn, {80, 190, 136, 255}},
    {Palette::kSwitchOff, {110, 120, 136, 255}},
    {Palette::kNotice, {58, 44, 12, 255}},
    {Palette::kNoticeSoftInk, {250, 226, 180, 255}},
    {Palette::kHeat, {170, 104, 14, 255}},
};

// The tones the art is written in: each is drawn as the look's colour of that tone.
constexpr Palette::Tone kArtTones[] = {Palette::kBlue,       Palette::kRed,       Palette::kSoftInk,
                                       Palette::kBackground, Palette::kSwitchOff, Palette::kGold,
                                       Palette::kGoldEdge};

// Gives 0 for light, 1 for light with more contrast, 2 for dark and 3 for dark with more contrast.
// Dark alone is 2 + 0, which picks kDark in ColoursOf.
int LookIndex(bool dark, bool more) {
    return (dark ? 2 : 0) + (more ? 1 : 0);
}

// Pairs the light colour of each art tone with the look's colour for it, leaving out tones that
// are equal in both. Gold, for instance, is not in kLightMore, so it gives no pair in that look.
// With no pairs at all the result is null.
std::shared_ptr<const eng::render::ArtColours> ArtOf(bool dark, bool more) {
    const Colours& light = StylePalettes::ColoursOf(false, false);
    const Colours& look = StylePalettes::ColoursOf(dark, more);
    auto art = std::make_shared<eng::render::ArtColours>();
    // The look's index serves as the id, so the sets built for the three changed looks have the
    // distinct ids 1, 2 and 3.
    art->id = std::uint32_t(LookIndex(dark, more));
    for (Palette::Tone tone : kArtTones)
        if (!(light[tone] == look[tone])) art->swaps.push_back({light[tone], look[tone]});
    if (art->swaps.empty()) return nullptr;
    return art;
}
}  // namespace

const Colours& StylePalettes::ColoursOf(bool dark, bool moreContrast) {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls only index the table.
    static const Colours looks[4] = {Make(kNone), Make(kLightMore), Make(kDark), Make(kDarkMore)};
    return looks[LookIndex(dark, moreContrast)];
}

eng::Palette StylePalettes::For(const eng::Appearance::Settings& settings) {
    const bool dark = settings.dark, more = settings.moreContrast;
    eng::Palette palette;
    // Light at normal contrast draws every colour as it is written.
    if (!dark && !more) return palette;
    const Colours& colours = ColoursOf(dark, more);
    // Starts at 1 because slot 0 belongs to no tone.
    for (std::size_t tone = 1; tone < colours.size(); ++tone)
        palette.Set(static_cast<unsigned char>(tone), colours[tone]);
    if (dark) palette.shadeToward = {255, 255, 255, 255};
    if (more) {
        palette.edge = kEdge;
        // The dark look has a fixed pale grey edge, while the light one borrows its own ink, {14,
        // 18, 26}.
        palette.edgeColor = dark ? eng::Color{200, 208, 220, 255} : colours[Palette::kInk];
        palette.focusThickness = 6.0f;
        // A switched-off control's texts stay at full strength; its face still fades.
        palette.offTextOpacity = 1.0f;
    }
    // Made once and shared by each palette of the same look. The first slot is null because plain
    // light has already returned above.
    static const std::shared_ptr<const eng::render::ArtColours> art[4] = {
        nullptr, ArtOf(false, true), ArtOf(true, false), ArtOf(true, true)};
    palette.art = art[LookIndex(dark, more)];
    return palette;
}

void StylePalettes::Follow(eng::Scene& scene) {
    // Applied once by hand before listening, so the scene has the right look without waiting for a
    // change. The listener keeps a reference to the scene, which must therefore live as long as
    // the listener can be called.
    scene.SetPalette(For(scene.GetAppearance().Current()));
    scene.GetAppearance().Listen(
        [&scene](const eng::Appearance::Settings& settings) { scene.SetPalette(For(settings)); });
}

#pragma once
// The game's palette in each of its four looks: light and dark, each at normal and at higher
// contrast. Light at normal contrast is ViewKit::Palette itself; the others give every tone a
// colour of their own, so texts keep at least 4.5:1 (7:1 at higher contrast) against what lies
// under them and pieces at least 3:1 against their cells; higher contrast also outlines cells
// and controls. The art, written in the light colours, is drawn in each look's colours.
#include <array>

#include "engine/Appearance.h"
#include "engine/Palette.h"
#include "ui/templates/ViewKit.h"

namespace eng {
class Scene;
}

class StylePalettes {
  public:
    // Each tone's colour in one look, by ViewKit::Palette::Tone (entry 0 unused).
    using Colours = std::array<eng::Color, ViewKit::Palette::kToneCount>;

    static const Colours& ColoursOf(bool dark, bool moreContrast);
    // The palette the scene draws through in the look `settings` asks for.
    static eng::Palette For(const eng::Appearance::Settings& settings);
    // Draws `scene` in the look of its appearance now and after every change of it.
    static void Follow(eng::Scene& scene);

    // The outline of cells and controls at higher contrast, canvas units.
    static constexpr float kEdge = 3.0f;
};

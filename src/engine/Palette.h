#pragma once
// The colours one style draws with, by tone (Color::tone), and how controls show their state in
// that style. The scene draws through its active palette: a colour with a tone takes the tone's
// colour here; a fixed colour, or a tone this palette does not set, is drawn as written.
#include <array>
#include <memory>

#include "engine/Geometry.h"
#include "engine/render/ArtColours.h"

namespace eng {

struct Palette {
    static constexpr std::size_t kTones = 48;

    // Sets the colour drawn for `tone` (its alpha is not used: a colour keeps its own).
    void Set(unsigned char tone, Color color);
    // `c` as this palette draws it.
    Color Resolve(Color c) const;
    // `c` moved towards `shadeToward` by 1 - `factor` (factor 1 leaves it as it is); with
    // black, each channel is scaled by `factor`.
    Color Shade(Color c, float factor) const;

    std::array<Color, kTones> tones{};
    std::array<bool, kTones> set{};

    // A hovered control's face keeps `hoverShade` of its colour, a pressed one `pressedShade`,
    // the rest going to `shadeToward` (darker in a light style, lighter in a dark one).
    float hoverShade = 0.92f;
    float pressedShade = 0.82f;
    Color shadeToward{0, 0, 0, 255};
    // The opacity of a switched-off control's face and of its texts.
    float offFaceOpacity = 0.5f;
    float offTextOpacity = 0.75f;
    // The outline drawn around edged faces (Image::edged), canvas units; 0 draws none.
    float edge = 0.0f;
    Color edgeColor{0, 0, 0, 255};
    // The keyboard focus ring's width, canvas units.
    float focusThickness = 4.0f;
    // How the SVG art's colours are drawn; none: as the art is written.
    std::shared_ptr<const render::ArtColours> art;
};

}  // namespace eng

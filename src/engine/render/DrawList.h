#pragma once
// The scene turned into what a painter draws, back to front: every active node in tree order,
// its images and texts in component order. The keyboard focus ring follows the top-level node
// that holds the focused control, so a screen or dim layer shown over that one covers it.
// Canvas units.
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/render/ArtColours.h"
#include "engine/widgets/Text.h"

namespace eng {
class Scene;
class Node;
}  // namespace eng

namespace eng::render {

struct DrawCommand {
    // ring: the outline of a rounded box, `thickness` wide inside its edge.
    enum class Kind { box, image, text, focusRing, ring };
    Kind kind = Kind::box;
    const Node* node = nullptr;
    Vec2 centre;            // where the middle of the shape is drawn
    Vec2 size;              // drawn size, every scale applied (before rotation)
    Vec2 layoutSize;        // size from layout alone: what art and text are rasterised for
    float rotation = 0.0f;  // degrees counter-clockwise, the node's and its ancestors'
    Color color;            // alpha already multiplied by the nodes' opacity
    float cornerRadius = 0.0f;
    float thickness = 0.0f;  // focus ring and ring
    std::string sprite;      // image: asset path
    std::string text;
    float fontSize = 0.0f;  // text: layout size in canvas units, fitting scales applied (scale it
                            // like `size` over `layoutSize`)
    bool bold = false;
    Text::Align align = Text::Align::center;
    bool coversWindow = false;  // box: its colour also lies over the letterbox
    // image: how its SVG's colours are drawn in the active style (none: as written)
    std::shared_ptr<const ArtColours> art;
};

class DrawList {
  public:
    // Lays out the grids, then lists what the scene shows now, in the colours of its palette.
    static std::vector<DrawCommand> Build(Scene& scene);

    static constexpr float kFocusInset = -6.0f;  // the ring sits this far outside the control
    // How controls show hover, press and being switched off, and the focus ring's width, are
    // the palette's (Palette).
};

}  // namespace eng::render

#pragma once
// The scene turned into what a painter draws, back to front: every active node in tree order,
// its images and texts in component order. The keyboard focus ring follows the top-level node
// that holds the focused control, so a screen or dim layer shown over that one covers it.
// Canvas units.
#include <string>
#include <vector>

#include "engine/Geometry.h"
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
    float fontSize = 0.0f;  // text: layout size in canvas units (scale it like `size`)
    bool bold = false;
    Text::Align align = Text::Align::center;
    bool coversWindow = false;  // box: its colour also lies over the letterbox
};

class DrawList {
  public:
    // Lays out the grids, then lists what the scene shows now.
    static std::vector<DrawCommand> Build(Scene& scene);

    static constexpr float kFocusInset = -6.0f;  // the ring sits this far outside the control
    static constexpr float kFocusThickness = 4.0f;

    // How a control's face (Image::followsControl) shows the control's state: colour factors
    // while hovered and while pressed, and the opacity of faces and texts while it is off.
    static constexpr float kHoverShade = 0.92f;
    static constexpr float kPressedShade = 0.82f;
    static constexpr float kOffFaceOpacity = 0.5f;
    static constexpr float kOffTextOpacity = 0.75f;
};

}  // namespace eng::render

#pragma once
// The scene turned into what a painter draws, back to front: every active node in tree order,
// its images and texts in component order, and the keyboard focus ring last. Canvas units.
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/widgets/Visuals.h"

namespace eng {
class Scene;
class Node;
}  // namespace eng

namespace eng::render {

struct DrawCommand {
    enum class Kind { box, image, text, focusRing };
    Kind kind = Kind::box;
    const Node* node = nullptr;
    Vec2 centre;            // where the middle of the shape is drawn
    Vec2 size;              // drawn size, every scale applied (before rotation)
    Vec2 layoutSize;        // size from layout alone: what art and text are rasterised for
    float rotation = 0.0f;  // degrees counter-clockwise, the node's and its ancestors'
    Color color;            // alpha already multiplied by the nodes' opacity
    float cornerRadius = 0.0f;
    float thickness = 0.0f;  // focus ring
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

    static constexpr Color kFocusColor{52, 120, 246, 255};
    static constexpr float kFocusInset = -6.0f;  // the ring sits this far outside the control
    static constexpr float kFocusThickness = 4.0f;
};

}  // namespace eng::render

#pragma once
// A picture (SVG art rendered at the size it is drawn) or a plain, possibly rounded, rectangle.
#include <string>

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace eng {

class Image : public Component {
  public:
    // Asset path relative to the assets folder ("art/o.svg"); empty draws a filled rectangle.
    std::string sprite;
    Color color{255, 255, 255, 255};
    float cornerRadius = 0.0f;  // for the filled rectangle
    // 0 fills the rectangle; more draws only its outline, this thick (canvas units, inside it).
    float outline = 0.0f;
    // Whether the image blocks the pointer from controls beneath it.
    bool raycastTarget = false;
    // A plain rectangle drawn over the whole window, the bars beside the canvas included, in its
    // place in the drawing order, whatever its own rect: a modal dialog's dim darkens everything,
    // also while the dialog's opening animation scales it.
    bool coversWindow = false;
    // The face of a control: drawn a shade darker while the control it belongs to (the nearest
    // one on its node or above) is hovered, darker still while pressed, and fainter while that
    // control is switched off (`interactable` false).
    bool followsControl = false;
    // Drawn as a hovered or pressed face is, whatever the pointer does (a board cell under the
    // preview of the piece a press would place).
    enum class Shade { none, hovered, pressed };
    Shade shade = Shade::none;
    // The face of a control or a board cell: outlined in the palette's edge colour when the style
    // asks for stronger outlines (higher contrast).
    bool edged = false;
};

}  // namespace eng

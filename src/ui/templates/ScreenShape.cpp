#include "ui/templates/ScreenShape.h"

#include <algorithm>

namespace {
constexpr float kPortraitBoard = 680.0f;

float LandscapeBoard(eng::Vec2 canvas) {
    return std::min(canvas.y - 2.0f * ScreenShape::kMargin,
                    canvas.x - ScreenShape::kPanelWidth - 3.0f * ScreenShape::kMargin);
}
}  // namespace

eng::Vec2 ScreenShape::CanvasFor(int width, int height) {
    const float w = float(std::max(1, width)), h = float(std::max(1, height));
    const float portrait = std::min(w / kColumn.x, h / kColumn.y);
    // Past a desktop's common sizes the landscape texts and controls stop growing; the board
    // still takes the whole height.
    const float landscape = std::min({w / kLandscapeWidth, h / kColumn.y, kMaxLandscapeScale});
    const eng::Vec2 wide{w / landscape, h / landscape};
    // Pixels of the board each way: the column's fixed board, or the landscape square.
    if (LandscapeBoard(wide) * landscape > kPortraitBoard * portrait) return wide;
    return {w / portrait, h / portrait};
}

ScreenShape ScreenShape::Of(eng::Vec2 canvas) {
    ScreenShape shape;
    shape.canvas = canvas;
    // A portrait canvas is never as wide as the narrowest landscape one (CanvasFor).
    shape.landscape = canvas.x >= kLandscapeWidth - 0.5f;
    shape.top = std::max(0.0f, (canvas.y - kColumn.y) * 0.5f);
    return shape;
}

float ScreenShape::BoardSide() const {
    return landscape ? LandscapeBoard(canvas) : kPortraitBoard;
}

eng::Vec2 ScreenShape::BoardCentre() const {
    const float side = BoardSide();
    const float group = side + kMargin + kPanelWidth;
    return {-group * 0.5f + side * 0.5f, canvas.y * 0.5f};
}

eng::Vec2 ScreenShape::PanelCentre() const {
    const float side = BoardSide();
    const float group = side + kMargin + kPanelWidth;
    return {group * 0.5f - kPanelWidth * 0.5f, canvas.y * 0.5f};
}

float ScreenShape::PanelTop() const {
    return canvas.y * 0.5f - BoardSide() * 0.5f;
}

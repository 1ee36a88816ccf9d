/*
 * Fits a canvas into a window by taking the smaller of the two axis ratios and halving what is
 * left: 100x50 in 200x200 gives scale 2 and offsetY 50.
 */
#include "engine/render/CanvasView.h"

#include <algorithm>

namespace eng::render {

CanvasView CanvasView::Fit(Vec2 canvas, int pixelWidth, int pixelHeight) {
    CanvasView view;
    view.canvas = canvas;
    view.pixelWidth = std::max(1, pixelWidth);
    view.pixelHeight = std::max(1, pixelHeight);
    // A zero side would divide by zero below, so scale 1 and zero offsets stay.
    if (canvas.x <= 0.0f || canvas.y <= 0.0f) return view;
    view.scale = std::min(float(view.pixelWidth) / canvas.x, float(view.pixelHeight) / canvas.y);
    view.offsetX = (float(view.pixelWidth) - canvas.x * view.scale) * 0.5f;
    view.offsetY = (float(view.pixelHeight) - canvas.y * view.scale) * 0.5f;
    return view;
}

}  // namespace eng::render

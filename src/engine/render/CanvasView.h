#pragma once
// How the reference canvas sits in a window: scaled uniformly to fit, centred, with bars on the
// two sides that are left over (letterbox). Canvas units have y upward; pixels have y downward.
#include "engine/EngineDefaults.h"
#include "engine/Geometry.h"

namespace eng::render {

struct CanvasView {
    Vec2 canvas = kDefaultCanvas;
    int pixelWidth = int(kDefaultCanvas.x);
    int pixelHeight = int(kDefaultCanvas.y);
    float scale = 1.0f;                    // pixels per canvas unit
    float offsetX = 0.0f;                  // left edge of the canvas, in pixels
    float offsetY = 0.0f;                  // top edge of the canvas, in pixels
    Color letterbox{0, 0, 0, 255};         // the bars beside or above and below the canvas
    Color background{255, 255, 255, 255};  // the canvas where nothing is drawn
    float minTextPixels = 0.0f;            // the smallest size a text is drawn at

    // The largest uniform fit of `canvas` into a window of that many pixels.
    static CanvasView Fit(Vec2 canvas, int pixelWidth, int pixelHeight);

    Vec2 ToPixel(Vec2 canvasPoint) const {
        return {offsetX + canvasPoint.x * scale, offsetY + (canvas.y - canvasPoint.y) * scale};
    }
    Vec2 ToCanvas(Vec2 pixelPoint) const {
        return {(pixelPoint.x - offsetX) / scale, canvas.y - (pixelPoint.y - offsetY) / scale};
    }
    // The canvas area in pixels (x, y of its top-left corner, width, height).
    Rect CanvasPixels() const { return {offsetX, offsetY, canvas.x * scale, canvas.y * scale}; }
};

}  // namespace eng::render

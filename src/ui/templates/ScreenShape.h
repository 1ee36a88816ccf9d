#pragma once
// How the screens take the window's shape. The canvas has the window's shape, in units that scale
// with it: a portrait window holds today's 720x1280 column (as tall or as wide as it fits,
// centred), a landscape one a band 1280 units high with the board at its full height beside a
// side panel. Whichever of the two gives the larger board is taken, so a square window keeps the
// column and a wide one gets the board at full height.
#include "engine/Geometry.h"
#include "engine/WindowSize.h"

struct ScreenShape {
    // The portrait column every screen is designed in, and the height of the landscape band.
    static constexpr eng::Vec2 kColumn{720.0f, 1280.0f};
    // The narrowest landscape canvas: the smallest board beside the side panel.
    static constexpr float kLandscapeWidth = 1600.0f;
    // The side panel beside a landscape board (as wide as the column's contents), and the room
    // kept around the board and between it and the panel.
    static constexpr float kPanelWidth = 680.0f;
    static constexpr float kMargin = 40.0f;
    // The smallest window every screen stays legible in (texts of 14 pixels and more, controls
    // of 32 and more): the column at 0.5625 pixels a unit. The window keeps to it.
    static constexpr int kMinWindowWidth = eng::WindowSize::kMinWidth;
    static constexpr int kMinWindowHeight = eng::WindowSize::kMinHeight;
    // Pixels a unit at most in landscape (a 1080-pixel-high window has 0.84): on a larger screen
    // the texts and controls keep that size, no taller than needed, and the board grows alone.
    static constexpr float kMaxLandscapeScale = 1.2f;
    // Texts are never drawn smaller than this many pixels.
    static constexpr float kMinTextPixels = 14.0f;

    // The canvas, in units, for a window of `width` x `height` pixels.
    static eng::Vec2 CanvasFor(int width, int height);
    // The arrangement of a canvas made by CanvasFor.
    static ScreenShape Of(eng::Vec2 canvas);

    eng::Vec2 canvas = kColumn;
    bool landscape = false;
    // How far the 1280-unit band (the column, or the landscape band) lies below the canvas's top.
    float top = 0.0f;

    // Landscape: the board's square and the side panel, as centres measured from the canvas's
    // top centre (x right, y down, as PlaceFromTop reads them) and the square's side.
    float BoardSide() const;
    eng::Vec2 BoardCentre() const;
    eng::Vec2 PanelCentre() const;
    // Landscape: the panel's top edge below the canvas's top.
    float PanelTop() const;
};

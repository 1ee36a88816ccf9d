#pragma once
// Plain 2D value types in canvas units (y grows upward, as on the game's board).

namespace eng {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
    friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    friend bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    }
};

// A colour, straight (not premultiplied) sRGB. A colour with a tone is one of the game's palette
// colours: drawn, it takes the red, green and blue of that tone in the active palette (the style
// the desktop asks for), keeping its own alpha; r, g and b hold its look in the light style.
struct Color {
    unsigned char r = 0, g = 0, b = 0, a = 255;
    unsigned char tone = 0;  // 0: a fixed colour
    // The same colour on screen in the light style: the tone is not compared.
    friend bool operator==(Color p, Color q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    }
};

}  // namespace eng

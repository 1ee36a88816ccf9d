#include "engine/backend/sdl/SdlPainter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace eng::sdl {
namespace {
using render::CanvasView;
using render::DrawCommand;

constexpr std::size_t kCacheSoftLimit = 96;
constexpr std::uint64_t kKeepPaints = 120;  // textures unused this many paints go

SDL_Color ToSdl(Color c, unsigned char alpha) {
    return SDL_Color{c.r, c.g, c.b, alpha};
}

// Points of a rounded rectangle of half size `half` centred at 0 (y down), clockwise, with the
// outward direction at each: a unit normal on the arcs, the diagonal (±1, ±1) at square
// corners, so that moving every point by its direction moves every edge by one unit.
void RoundedOutline(Vec2 half, float radius, int segments, std::vector<Vec2>& points,
                    std::vector<Vec2>& normals) {
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const int steps = radius > 0.5f ? segments : 0;
    const Vec2 centres[4] = {{half.x - radius, -half.y + radius},
                             {half.x - radius, half.y - radius},
                             {-half.x + radius, half.y - radius},
                             {-half.x + radius, -half.y + radius}};
    const float startAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    for (int corner = 0; corner < 4; ++corner) {
        if (steps == 0) {
            const float a = (startAngles[corner] + 45.0f) * std::numbers::pi_v<float> / 180.0f;
            const Vec2 n{std::cos(a) > 0 ? 1.0f : -1.0f, std::sin(a) > 0 ? 1.0f : -1.0f};
            points.push_back(centres[corner]);
            normals.push_back(n);
            continue;
        }
        for (int i = 0; i <= steps; ++i) {
            const float a = (startAngles[corner] + 90.0f * float(i) / float(steps)) *
                            std::numbers::pi_v<float> / 180.0f;
            const Vec2 n{std::cos(a), std::sin(a)};
            points.push_back(centres[corner] + n * radius);
            normals.push_back(n);
        }
    }
}

Vec2 RotatePixel(Vec2 p, float canvasDegrees) {
    // Counter-clockwise on the canvas (y up) is clockwise in y-down maths.
    const float r = -canvasDegrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

bool EndsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::char_traits<char>::length(tail);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
    return true;
}
}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() == 0)
        ttfStarted_ = true;
    else
        fontError_ = std::string("the font library did not start: ") + TTF_GetError();
}

SdlPainter::~SdlPainter() {
    for (auto& [key, t] : texts_)
        SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : sprites_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

bool SdlPainter::FontReady(std::string* error) const {
    if (fontError_.empty()) return true;
    if (error) *error = fontError_;
    return false;
}

void SdlPainter::Paint(const CanvasView& view, const std::vector<DrawCommand>& list) {
    ++paints_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, 255);
    SDL_RenderClear(renderer_);
    for (const DrawCommand& cmd : list) {
        switch (cmd.kind) {
            case DrawCommand::Kind::box:
                // A dim covers the whole canvas even while its dialog's opening animation has it
                // a little smaller; the bars get theirs below.
                if (cmd.coversWindow)
                    Fill(view.CanvasPixels(), cmd.color);
                else
                    Shape(view, cmd);
                break;
            case DrawCommand::Kind::focusRing:
            case DrawCommand::Kind::ring:
                Shape(view, cmd);
                break;
            case DrawCommand::Kind::image:
                Sprite(view, cmd);
                break;
            case DrawCommand::Kind::text:
                Label(view, cmd);
                break;
        }
    }
    // The bars go on last, so that nothing drawn past the canvas shows; then the boxes that
    // cover the whole window tint them, in their drawing order.
    Bars(view, view.letterbox, SDL_BLENDMODE_NONE);
    for (const DrawCommand& cmd : list)
        if (cmd.kind == DrawCommand::Kind::box && cmd.coversWindow && cmd.color.a > 0)
            Bars(view, cmd.color, SDL_BLENDMODE_BLEND);
    EvictUnused();
}

void SdlPainter::Fill(const Rect& pixels, Color color) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    const SDL_FRect area{pixels.x, pixels.y, pixels.w, pixels.h};
    SDL_RenderFillRectF(renderer_, &area);
}

void SdlPainter::Bars(const CanvasView& view, Color color, SDL_BlendMode mode) {
    const Rect area = view.CanvasPixels();
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    const float right = area.x + area.w, bottom = area.y + area.h;
    const SDL_FRect bars[4] = {{0, 0, area.x, float(view.pixelHeight)},
                               {right, 0, float(view.pixelWidth) - right, float(view.pixelHeight)},
                               {area.x, 0, area.w, area.y},
                               {area.x, bottom, area.w, float(view.pixelHeight) - bottom}};
    for (const SDL_FRect& bar : bars)
        if (bar.w > 0.0f && bar.h > 0.0f) SDL_RenderFillRectF(renderer_, &bar);
}

void SdlPainter::Shape(const CanvasView& view, const DrawCommand& cmd) {
    const Vec2 centre = view.ToPixel(cmd.centre);
    const Vec2 half{cmd.size.x * view.scale * 0.5f, cmd.size.y * view.scale * 0.5f};
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    const float radius = cmd.cornerRadius * view.scale;
    const int segments = std::clamp(int(radius / 2.0f), 2, 12);
    std::vector<Vec2> points, normals;
    RoundedOutline(half, radius, segments, points, normals);
    const int n = int(points.size());
    const SDL_Color solid = ToSdl(cmd.color, cmd.color.a), clear = ToSdl(cmd.color, 0);
    const float feather = 0.75f;
    auto place = [&](Vec2 p) {
        const Vec2 q = RotatePixel(p, cmd.rotation);
        return SDL_FPoint{centre.x + q.x, centre.y + q.y};
    };
    vertices_.clear();
    indices_.clear();
    auto vertex = [&](Vec2 p, SDL_Color c) {
        vertices_.push_back(SDL_Vertex{place(p), c, SDL_FPoint{0, 0}});
        return int(vertices_.size()) - 1;
    };
    // A band of `n` solid points with a soft outer edge of `feather` pixels on either side.
    auto band = [&](const std::vector<Vec2>& inner, const std::vector<Vec2>& outer, bool fill) {
        const int base = int(vertices_.size());
        for (int i = 0; i < n; ++i) {
            vertex(inner[std::size_t(i)], solid);
            vertex(outer[std::size_t(i)], clear);
        }
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const int a = base + 2 * i, b = base + 2 * j;
            indices_.insert(indices_.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
        if (fill) {
            const int middle = vertex({0, 0}, solid);
            for (int i = 0; i < n; ++i)
                indices_.insert(indices_.end(), {middle, base + 2 * i, base + 2 * ((i + 1) % n)});
        }
    };
    const std::size_t count = points.size();
    std::vector<Vec2> inner(count), outer(count);
    for (int i = 0; i < n; ++i) {
        inner[std::size_t(i)] = points[std::size_t(i)] - normals[std::size_t(i)] * (feather * 0.5f);
        outer[std::size_t(i)] = points[std::size_t(i)] + normals[std::size_t(i)] * (feather * 0.5f);
    }
    if (cmd.kind == DrawCommand::Kind::box) {
        band(inner, outer, true);
    } else {
        // The ring: its outer edge on the outline, its inner edge `thickness` further in, both
        // softened.
        const float t = std::max(1.0f, cmd.thickness * view.scale);
        std::vector<Vec2> ringInner(count), ringInnerSoft(count);
        for (int i = 0; i < n; ++i) {
            ringInner[std::size_t(i)] = points[std::size_t(i)] - normals[std::size_t(i)] * t;
            ringInnerSoft[std::size_t(i)] =
                points[std::size_t(i)] - normals[std::size_t(i)] * (t + feather);
        }
        band(inner, outer, false);
        band(ringInner, ringInnerSoft, false);
        // Solid between the two softened edges.
        const int base = int(vertices_.size());
        for (int i = 0; i < n; ++i) {
            vertex(inner[std::size_t(i)], solid);
            vertex(ringInner[std::size_t(i)], solid);
        }
        for (int i = 0; i < n; ++i) {
            const int a = base + 2 * i, b = base + 2 * ((i + 1) % n);
            indices_.insert(indices_.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
    // Untextured geometry blends by the renderer's draw mode, which the clear left at none.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
}

SdlPainter::CachedTexture* SdlPainter::SpriteTexture(const std::string& sprite, int width,
                                                     int height) {
    const bool vector = EndsWith(sprite, ".svg");
    // Bitmaps are loaded once and scaled when drawn; vector art is rasterised per size.
    const SpriteKey key{sprite, vector ? width : 0, vector ? height : 0};
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.lastUsed = paints_;
        return it->second.texture ? &it->second : nullptr;
    }
    const std::string path = Assets::Resolve(sprite);
    SDL_Surface* surface = nullptr;
    if (vector) {
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb"))
            surface = IMG_LoadSizedSVG_RW(file, width, height), SDL_RWclose(file);
    } else {
        surface = IMG_Load(path.c_str());
    }
    CachedTexture entry;
    entry.lastUsed = paints_;
    if (surface) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
    }
    if (!entry.texture && reportedMissing_.insert(sprite).second)
        log::Error("Image '", sprite, "' could not be loaded from ", path, ": ", IMG_GetError());
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    auto& stored = sprites_[key] = entry;
    return stored.texture ? &stored : nullptr;
}

void SdlPainter::Sprite(const CanvasView& view, const DrawCommand& cmd) {
    const int w = std::max(1, int(std::lround(cmd.layoutSize.x * view.scale)));
    const int h = std::max(1, int(std::lround(cmd.layoutSize.y * view.scale)));
    CachedTexture* art = SpriteTexture(cmd.sprite, w, h);
    if (!art) {
        // Missing art still shows where it belongs.
        Shape(view, cmd);
        return;
    }
    const Vec2 centre = view.ToPixel(cmd.centre);
    const SDL_FRect dst{centre.x - cmd.size.x * view.scale * 0.5f,
                        centre.y - cmd.size.y * view.scale * 0.5f, cmd.size.x * view.scale,
                        cmd.size.y * view.scale};
    SDL_SetTextureColorMod(art->texture, cmd.color.r, cmd.color.g, cmd.color.b);
    SDL_SetTextureAlphaMod(art->texture, cmd.color.a);
    SDL_RenderCopyExF(renderer_, art->texture, nullptr, &dst, -double(cmd.rotation), nullptr,
                      SDL_FLIP_NONE);
}

TTF_Font* SdlPainter::Font(bool bold, int pixelSize) {
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    if (ttfStarted_) {
        std::string error;
        const std::string path = Assets::FindFont(bold, &error);
        if (path.empty()) {
            if (fontError_.empty()) log::Error("Texts cannot be drawn: ", error);
            fontError_ = error;
        } else if (!(font = TTF_OpenFont(path.c_str(), pixelSize))) {
            if (fontError_.empty())
                log::Error("Font ", path, " could not be opened: ", TTF_GetError());
            fontError_ = "font " + path + " could not be opened";
        }
    }
    fonts_[key] = font;
    return font;
}

SdlPainter::CachedTexture* SdlPainter::TextTexture(const DrawCommand& cmd, int pixelSize,
                                                   int wrapWidth) {
    const TextKey key{cmd.text, cmd.bold, pixelSize, wrapWidth, int(cmd.align)};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = paints_;
        return &it->second;
    }
    TTF_Font* font = Font(cmd.bold, pixelSize);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, cmd.align == Text::Align::left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : cmd.align == Text::Align::right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
    // White glyphs, tinted when drawn: one texture serves every colour and fade.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, cmd.text.c_str(),
                                                          SDL_Color{255, 255, 255, 255}, wrapWidth);
    if (!surface) return nullptr;
    CachedTexture entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.lastUsed = paints_;
    SDL_FreeSurface(surface);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return &(texts_[key] = entry);
}

void SdlPainter::Label(const CanvasView& view, const DrawCommand& cmd) {
    const int pixelSize = std::max(1, int(std::lround(cmd.fontSize * view.scale)));
    const int wrapWidth = std::max(1, int(std::lround(cmd.layoutSize.x * view.scale)));
    CachedTexture* text = TextTexture(cmd, pixelSize, wrapWidth);
    if (!text) return;
    // The drawn size follows the node's scale; the text sits in its box by its alignment and is
    // centred vertically.
    const float k = cmd.layoutSize.x > 0.0f ? cmd.size.x / cmd.layoutSize.x : 1.0f;
    const float w = float(text->width) * k, h = float(text->height) * k;
    const float boxW = cmd.size.x * view.scale;
    float dx = -w * 0.5f;
    if (cmd.align == Text::Align::left) dx = -boxW * 0.5f;
    if (cmd.align == Text::Align::right) dx = boxW * 0.5f - w;
    const Vec2 centre = view.ToPixel(cmd.centre);
    const SDL_FRect dst{centre.x + dx, centre.y - h * 0.5f, w, h};
    const SDL_FPoint pivot{-dx, h * 0.5f};
    SDL_SetTextureColorMod(text->texture, cmd.color.r, cmd.color.g, cmd.color.b);
    SDL_SetTextureAlphaMod(text->texture, cmd.color.a);
    SDL_RenderCopyExF(renderer_, text->texture, nullptr, &dst, -double(cmd.rotation), &pivot,
                      SDL_FLIP_NONE);
}

void SdlPainter::EvictUnused() {
    auto sweep = [&](auto& cache) {
        if (cache.size() <= kCacheSoftLimit) return;
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.lastUsed + kKeepPaints < paints_) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(texts_);
    sweep(sprites_);
}

}  // namespace eng::sdl

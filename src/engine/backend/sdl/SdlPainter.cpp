#include "engine/backend/sdl/SdlPainter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/render/Blend.h"
#include "engine/render/ShapeRaster.h"
#include "engine/widgets/Text.h"

namespace eng::sdl {
namespace {
using render::Bitmap;
using render::Blend;
using render::CanvasView;
using render::DrawCommand;
using render::ImageRaster;
using render::IntRect;
using render::PixelTarget;
using render::Placement;
using render::RoundedBox;
using render::ShapeRaster;

constexpr std::size_t kCacheSoftLimit = 96;
constexpr std::uint64_t kKeepPaints = 120;  // pictures unused this many paints go
// A still part of the list is kept in a layer once an animation over it has run for a frame
// and redraws at least this share of the canvas.
constexpr long long kLayerShareDivisor = 4;
// The frame is drawn in bands of about this many bytes, which fit in the cache.
constexpr int kBandBytes = 256 << 10;
constexpr int kLeastBandRows = 8;

// The rows of a band `width` pixels wide.
int BandRows(int width) {
    return std::max(kLeastBandRows, int(kBandBytes / (4 * std::max(1, width))));
}

bool EndsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::char_traits<char>::length(tail);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
    return true;
}

// Canvas degrees counter-clockwise (y up) as a screen turn in radians, clockwise (y down).
float ScreenAngle(float canvasDegrees) {
    return canvasDegrees == 0.0f ? 0.0f : -canvasDegrees * std::numbers::pi_v<float> / 180.0f;
}

RoundedBox BoxOf(const CanvasView& view, const DrawCommand& cmd) {
    RoundedBox box;
    box.centre = view.ToPixel(cmd.centre);
    box.half = {cmd.size.x * view.scale * 0.5f, cmd.size.y * view.scale * 0.5f};
    box.radius = cmd.cornerRadius * view.scale;
    box.angle = ScreenAngle(cmd.rotation);
    return box;
}

// Everything about a command that shows; the node it came from does not.
bool SameLook(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && a.centre == b.centre && a.size == b.size &&
           a.layoutSize == b.layoutSize && a.rotation == b.rotation && a.color == b.color &&
           a.cornerRadius == b.cornerRadius && a.thickness == b.thickness && a.sprite == b.sprite &&
           a.text == b.text && a.fontSize == b.fontSize && a.bold == b.bold && a.align == b.align;
}

bool SameView(const CanvasView& a, const CanvasView& b) {
    return a.canvas == b.canvas && a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight &&
           a.scale == b.scale && a.offsetX == b.offsetX && a.offsetY == b.offsetY &&
           a.letterbox == b.letterbox && a.background == b.background;
}

// The whole pixels of the canvas area (its edges rounded), where commands may draw.
IntRect CanvasPixels(const CanvasView& view) {
    const Rect area = view.CanvasPixels();
    auto round = [](float v) { return int(std::floor(v + 0.5f)); };
    return IntRect{round(area.x), round(area.y), round(area.x + area.w), round(area.y + area.h)}
        .Intersect({0, 0, view.pixelWidth, view.pixelHeight});
}

// The coverage of `surface` (its alpha), or its colour premultiplied by alpha as 0xAARRGGBB,
// less the fully transparent margins. Text and SVG art arrive as 32-bit surfaces with alpha in
// the top byte and are read as they are; any other layout is converted first.
bool ToBitmap(SDL_Surface* surface, Bitmap& out, bool maskOnly) {
    SDL_Surface* converted = nullptr;
    const std::uint32_t format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!converted) return false;
        surface = converted;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        SDL_FreeSurface(converted);
        return false;
    }
    // ABGR holds red where ARGB holds blue.
    const bool swapped = surface->format->format == SDL_PIXELFORMAT_ABGR8888;
    const int w = surface->w, h = surface->h;
    out.width = w;
    out.height = h;
    const std::size_t n = std::size_t(w) * std::size_t(h);
    if (maskOnly)
        out.mask.resize(n);
    else
        out.colour.resize(n);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + std::ptrdiff_t(y) * surface->pitch);
        const std::size_t first = std::size_t(y) * std::size_t(w);
        if (maskOnly) {
            std::uint8_t* mask = out.mask.data() + first;
            for (int x = 0; x < w; ++x)
                mask[x] = std::uint8_t(row[x] >> 24);
            continue;
        }
        std::uint32_t* colour = out.colour.data() + first;
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x];
            if (swapped) p = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
            const unsigned a = p >> 24;
            if (a == 255) {
                colour[x] = p;
                continue;
            }
            auto pre = [a](unsigned v) { return (v * a + 127) / 255; };
            colour[x] = (a << 24) | (pre((p >> 16) & 0xff) << 16) | (pre((p >> 8) & 0xff) << 8) |
                        pre(p & 0xff);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_FreeSurface(converted);
    ImageRaster::Trim(out);
    return true;
}

}  // namespace

SdlPainter::SdlPainter() {
    if (TTF_Init() == 0)
        ttfStarted_ = true;
    else
        fontError_ = std::string("the font library did not start: ") + TTF_GetError();
}

SdlPainter::~SdlPainter() {
    for (Face& face : faces_)
        if (face.font) TTF_CloseFont(face.font);
    if (ttfStarted_) TTF_Quit();
}

bool SdlPainter::FontReady(std::string* error) const {
    if (fontError_.empty()) return true;
    if (error) *error = fontError_;
    return false;
}

std::size_t SdlPainter::CacheBytes() const {
    std::size_t bytes = (layer_.pixels.capacity() + scratch_.capacity()) * 4;
    for (const auto& [key, entry] : texts_)
        bytes += entry.bitmap.Bytes();
    for (const auto& [key, entry] : sprites_)
        bytes += entry.bitmap.Bytes();
    return bytes;
}

bool SdlPainter::SameFrame(const PixelTarget& target, const CanvasView& view) const {
    return target.pixels == target_.pixels && target.width == target_.width &&
           target.height == target_.height && target.stride == target_.stride &&
           SameView(view, view_);
}

const std::vector<IntRect>& SdlPainter::Paint(const PixelTarget& target, const CanvasView& view,
                                              const std::vector<DrawCommand>& list, bool full) {
    ++paints_;
    full_ = full || previous_.empty() || !SameFrame(target, view);
    if (full_) layer_ = Layer{};
    target_ = target;
    view_ = view;
    canvasRect_ = CanvasPixels(view);
    Resolve(view, list);
    dirty_.Clear();
    dirty_.SetLimit(target.Bounds());
    if (full_) {
        dirty_.Add(target.Bounds());
        firstChange_ = 0;
    } else {
        FindChanges();
    }
    UpdateLayer();
    changed_ = dirty_.Rects();
    // A large rectangle is drawn a band at a time: each band stays in the cache while every item
    // over it is drawn, instead of the whole frame going to memory and back once per item.
    const int bandRows = BandRows(target.width);
    for (const IntRect& rect : changed_)
        for (int y = rect.y0; y < rect.y1; y += bandRows)
            Redraw(target, {rect.x0, y, rect.x1, std::min(rect.y1, y + bandRows)});
    // A settled frame needs no band: its memory is handed back until something changes.
    if (changed_.empty()) std::vector<std::uint32_t>().swap(scratch_);
    previousFirstChange_ = firstChange_;
    previous_.swap(items_);
    EvictUnused();
    return changed_;
}

void SdlPainter::Resolve(const CanvasView& view, const std::vector<DrawCommand>& list) {
    RasteriseNewTexts(view, list);
    items_.clear();
    items_.reserve(list.size());
    for (const DrawCommand& cmd : list) {
        Item item;
        item.cmd = cmd;
        if (cmd.kind == DrawCommand::Kind::image) {
            const int w = std::max(1, int(std::lround(cmd.layoutSize.x * view.scale)));
            const int h = std::max(1, int(std::lround(cmd.layoutSize.y * view.scale)));
            item.bitmap = SpriteBitmap(cmd.sprite, w, h);
            const Vec2 size{cmd.size.x * view.scale, cmd.size.y * view.scale};
            item.placement = {view.ToPixel(cmd.centre),
                              {-size.x * 0.5f, -size.y * 0.5f},
                              size,
                              ScreenAngle(cmd.rotation)};
        } else if (cmd.kind == DrawCommand::Kind::text) {
            item.bitmap = TextBitmap(cmd, SizeOf(view, cmd));
            if (item.bitmap) {
                // The drawn size follows the node's scale; the text sits in its box by its
                // alignment and is centred vertically.
                const float k = cmd.layoutSize.x > 0.0f ? cmd.size.x / cmd.layoutSize.x : 1.0f;
                const float w = float(item.bitmap->fullWidth) * k;
                const float h = float(item.bitmap->fullHeight) * k;
                const float boxW = cmd.size.x * view.scale;
                float dx = -w * 0.5f;
                if (cmd.align == Text::Align::left) dx = -boxW * 0.5f;
                if (cmd.align == Text::Align::right) dx = boxW * 0.5f - w;
                item.placement = {
                    view.ToPixel(cmd.centre), {dx, -h * 0.5f}, {w, h}, ScreenAngle(cmd.rotation)};
            }
        }
        if (item.bitmap) {
            item.placement = ImageRaster::KeptPart(*item.bitmap, item.placement);
            item.bounds = ImageRaster::Bounds(*item.bitmap, item.placement);
        } else if (cmd.kind != DrawCommand::Kind::text) {
            // Boxes, rings, and art that could not be loaded (shown as its box).
            item.bounds = ShapeRaster::Bounds(BoxOf(view, cmd));
        }
        // A box that covers the window lies over the whole canvas and tints the bars.
        item.bounds = item.cmd.coversWindow && !item.bitmap ? target_.Bounds()
                                                            : item.bounds.Intersect(canvasRect_);
        items_.push_back(std::move(item));
    }
}

void SdlPainter::FindChanges() {
    const std::size_t n = items_.size(), m = previous_.size();
    std::size_t first = 0;
    while (first < n && first < m && SameLook(items_[first].cmd, previous_[first].cmd))
        ++first;
    std::size_t tail = 0;
    while (tail < n - first && tail < m - first &&
           SameLook(items_[n - 1 - tail].cmd, previous_[m - 1 - tail].cmd))
        ++tail;
    firstChange_ = first;
    for (std::size_t i = first; i < m - tail; ++i)
        dirty_.Add(previous_[i].bounds);
    for (std::size_t i = first; i < n - tail; ++i)
        dirty_.Add(items_[i].bounds);
}

void SdlPainter::ReleaseLayer() {
    const bool heldPixels = !layer_.pixels.empty();
    layer_ = Layer{};
    // A layer is as large as the canvas; the allocator is asked to hand the pages back.
    if (heldPixels) malloc_trim(0);
}

void SdlPainter::UpdateLayer() {
    const bool worth = firstChange_ > 0 && dirty_.Area() * kLayerShareDivisor >= canvasRect_.Area();
    if (!worth) {
        // Drawing around the change is cheap: no layer, and no memory held for one.
        ReleaseLayer();
        return;
    }
    // The layer holds its items as long as none of them changed.
    if (layer_.count > 0 && layer_.count <= firstChange_) return;
    if (std::uint32_t colour = 0; FlatGround(firstChange_, colour)) {
        // Nothing to draw or hold: the ground under the animation is one colour.
        ReleaseLayer();
        layer_.area = canvasRect_;
        layer_.count = firstChange_;
        layer_.flat = true;
        layer_.colour = colour;
        return;
    }
    layer_ = Layer{};
    // Only once the same part has stayed still over two frames: a one-off change does not pay
    // for drawing a layer.
    if (firstChange_ != previousFirstChange_) return;
    layer_.area = canvasRect_;
    layer_.count = firstChange_;
    const int w = layer_.area.x1 - layer_.area.x0, h = layer_.area.y1 - layer_.area.y0;
    layer_.pixels.resize(std::size_t(w) * std::size_t(h));
    const PixelTarget layer{
        layer_.pixels.data() - layer_.area.x0 - std::ptrdiff_t(layer_.area.y0) * w, layer_.area.x1,
        layer_.area.y1, w};
    // Band by band, as a frame is drawn, so each band stays in the cache for all its items.
    const std::uint32_t background = Blend::Opaque(view_.background);
    const int rows = BandRows(w);
    for (int y = layer_.area.y0; y < layer_.area.y1; y += rows) {
        const IntRect band{layer_.area.x0, y, layer_.area.x1, std::min(layer_.area.y1, y + rows)};
        const std::size_t cover = TopCover(band, layer_.count);
        if (cover == kNone)
            for (int row = band.y0; row < band.y1; ++row)
                Blend::Fill(layer.Row(row) + band.x0, w, background);
        for (std::size_t i = cover == kNone ? 0 : cover; i < layer_.count; ++i)
            if (!items_[i].bounds.Intersect(band).Empty()) DrawItem(layer, band, items_[i]);
    }
}

bool SdlPainter::FlatGround(std::size_t count, std::uint32_t& colour) const {
    const std::size_t cover = TopCover(canvasRect_, count);
    colour =
        cover == kNone ? Blend::Opaque(view_.background) : Blend::Opaque(items_[cover].cmd.color);
    for (std::size_t i = cover == kNone ? 0 : cover + 1; i < count; ++i)
        if (!items_[i].bounds.Intersect(canvasRect_).Empty()) return false;
    return true;
}

std::size_t SdlPainter::TopCover(const IntRect& rect, std::size_t end) const {
    // The topmost opaque, unturned box that covers the whole rectangle hides everything below.
    for (std::size_t i = std::min(end, items_.size()); i-- > 0;) {
        const DrawCommand& cmd = items_[i].cmd;
        if (cmd.kind != DrawCommand::Kind::box || cmd.color.a != 255 || cmd.rotation != 0.0f)
            continue;
        if (cmd.coversWindow) {
            if (canvasRect_.Contains(rect)) return i;
            continue;
        }
        const RoundedBox box = BoxOf(view_, cmd);
        const float r = std::min(box.radius, std::min(box.half.x, box.half.y));
        const float left = box.centre.x - box.half.x, right = box.centre.x + box.half.x;
        const float top = box.centre.y - box.half.y, bottom = box.centre.y + box.half.y;
        // Its two solid crossing bands, between the rounded corners.
        const IntRect wide{int(std::ceil(left)), int(std::ceil(top + r)), int(std::floor(right)),
                           int(std::floor(bottom - r))};
        const IntRect tall{int(std::ceil(left + r)), int(std::ceil(top)),
                           int(std::floor(right - r)), int(std::floor(bottom))};
        if (wide.Contains(rect) || tall.Contains(rect)) return i;
    }
    return kNone;
}

void SdlPainter::Redraw(const PixelTarget& target, const IntRect& rect) {
    const IntRect area = rect.Intersect(canvasRect_);
    if (!area.Empty()) {
        // Composed in a scratch band that stays in the cache, then written to the frame once,
        // past the cache: the frame's old pixels are never read.
        const int w = area.x1 - area.x0;
        scratch_.resize(std::max(scratch_.size(), std::size_t(w) * std::size_t(area.y1 - area.y0)));
        const PixelTarget band{scratch_.data() - area.x0 - std::ptrdiff_t(area.y0) * w, area.x1,
                               area.y1, w};
        Compose(band, area);
        for (int y = area.y0; y < area.y1; ++y)
            Blend::StreamCopy(target.Row(y) + area.x0, band.Row(y) + area.x0, w);
    }
    Bars(target, rect);
}

void SdlPainter::Compose(const PixelTarget& target, const IntRect& area) const {
    const bool layerFits = layer_.count > 0 && layer_.area.Contains(area);
    const std::size_t cover = TopCover(area, items_.size());
    std::size_t start = 0;
    if (cover != kNone && (!layerFits || cover >= layer_.count)) {
        start = cover;
    } else {
        // What lies beneath the items still to draw: the saved layer, or the background.
        const std::size_t ground = layerFits ? layer_.count : 0;
        start = ground + LayGround(target, area, ground, layerFits);
    }
    for (std::size_t i = start; i < items_.size(); ++i)
        if (!items_[i].bounds.Intersect(area).Empty()) DrawItem(target, area, items_[i]);
}

std::size_t SdlPainter::LayGround(const PixelTarget& target, const IntRect& area, std::size_t next,
                                  bool fromLayer) const {
    // The item just above the ground, when it is a plain unrounded box (a screen's backdrop, a
    // dialog's dimming), is laid over the ground as it is put down: one pass over the frame
    // instead of two. Inside its whole pixels that is exactly what drawing it gives.
    IntRect solid;
    const Item* over = next < items_.size() ? &items_[next] : nullptr;
    if (over && over->cmd.kind == DrawCommand::Kind::box && over->cmd.coversWindow) {
        solid = canvasRect_.Intersect(area);
    } else if (over && over->cmd.kind == DrawCommand::Kind::box && over->cmd.rotation == 0.0f &&
               over->cmd.cornerRadius == 0.0f) {
        const RoundedBox box = BoxOf(view_, over->cmd);
        solid = IntRect{int(std::ceil(box.centre.x - box.half.x)),
                        int(std::ceil(box.centre.y - box.half.y)),
                        int(std::floor(box.centre.x + box.half.x)),
                        int(std::floor(box.centre.y + box.half.y))}
                    .Intersect(area);
    }
    // A flat ground is filled; a drawn one copied from the layer. Either way the box over it is
    // laid in the same pass over its whole pixels.
    const bool flat = !fromLayer || layer_.flat;
    const std::uint32_t ground =
        fromLayer && layer_.flat ? layer_.colour : Blend::Opaque(view_.background);
    const std::uint32_t dimmed =
        over ? Blend::Over(ground, over->cmd.color, over->cmd.color.a) : ground;
    const int w = layer_.area.x1 - layer_.area.x0;
    for (int y = area.y0; y < area.y1; ++y) {
        std::uint32_t* row = target.Row(y);
        const bool crossed = !solid.Empty() && y >= solid.y0 && y < solid.y1;
        if (flat) {
            if (!crossed) {
                Blend::Fill(row + area.x0, area.x1 - area.x0, ground);
                continue;
            }
            Blend::Fill(row + area.x0, solid.x0 - area.x0, ground);
            Blend::Fill(row + solid.x0, solid.x1 - solid.x0, dimmed);
            Blend::Fill(row + solid.x1, area.x1 - solid.x1, ground);
            continue;
        }
        const std::uint32_t* from =
            layer_.pixels.data() + std::ptrdiff_t(y - layer_.area.y0) * w - layer_.area.x0;
        if (!crossed) {
            std::memcpy(row + area.x0, from + area.x0, std::size_t(area.x1 - area.x0) * 4);
            continue;
        }
        std::memcpy(row + area.x0, from + area.x0, std::size_t(solid.x0 - area.x0) * 4);
        Blend::SpanFrom(row + solid.x0, from + solid.x0, solid.x1 - solid.x0, over->cmd.color,
                        over->cmd.color.a);
        std::memcpy(row + solid.x1, from + solid.x1, std::size_t(area.x1 - solid.x1) * 4);
    }
    if (solid.Empty()) return 0;
    // The box's edges around its whole pixels, drawn as usual.
    const IntRect rim[4] = {{area.x0, area.y0, area.x1, solid.y0},
                            {area.x0, solid.y1, area.x1, area.y1},
                            {area.x0, solid.y0, solid.x0, solid.y1},
                            {solid.x1, solid.y0, area.x1, solid.y1}};
    for (const IntRect& part : rim)
        if (!part.Empty()) DrawItem(target, part, *over);
    return 1;
}

void SdlPainter::DrawItem(const PixelTarget& target, const IntRect& clip, const Item& item) const {
    const DrawCommand& cmd = item.cmd;
    if (item.bitmap) {
        ImageRaster::Draw(target, clip, *item.bitmap, item.placement, cmd.color);
        return;
    }
    switch (cmd.kind) {
        case DrawCommand::Kind::box:
            if (cmd.coversWindow) {
                // Over the whole canvas whatever its own rect (the bars get it in Bars).
                const IntRect r = clip.Intersect(canvasRect_).Intersect(target.Bounds());
                for (int y = r.y0; y < r.y1; ++y)
                    Blend::Span(target.Row(y) + r.x0, r.x1 - r.x0, cmd.color, cmd.color.a);
                break;
            }
            ShapeRaster::Fill(target, clip, BoxOf(view_, cmd), cmd.color);
            break;
        case DrawCommand::Kind::image:  // art that could not be loaded still shows where it is
            ShapeRaster::Fill(target, clip, BoxOf(view_, cmd), cmd.color);
            break;
        case DrawCommand::Kind::focusRing:
        case DrawCommand::Kind::ring:
            ShapeRaster::Ring(target, clip, BoxOf(view_, cmd),
                              std::max(1.0f, cmd.thickness * view_.scale), cmd.color);
            break;
        case DrawCommand::Kind::text:
            break;
    }
}

void SdlPainter::Bars(const PixelTarget& target, const IntRect& clip) const {
    const std::uint32_t colour = Blend::Opaque(view_.letterbox);
    const IntRect c = canvasRect_;
    const IntRect bars[4] = {{0, 0, c.x0, target.height},
                             {c.x1, 0, target.width, target.height},
                             {c.x0, 0, c.x1, c.y0},
                             {c.x0, c.y1, c.x1, target.height}};
    for (const IntRect& bar : bars) {
        const IntRect r = bar.Intersect(clip).Intersect(target.Bounds());
        if (r.Empty()) continue;
        for (int y = r.y0; y < r.y1; ++y)
            std::fill(target.Row(y) + r.x0, target.Row(y) + r.x1, colour);
        // The boxes that cover the whole window tint the bars, in their drawing order.
        for (const Item& item : items_)
            if (item.cmd.kind == DrawCommand::Kind::box && item.cmd.coversWindow)
                for (int y = r.y0; y < r.y1; ++y)
                    Blend::Span(target.Row(y) + r.x0, r.x1 - r.x0, item.cmd.color,
                                item.cmd.color.a);
    }
}

const Bitmap* SdlPainter::SpriteBitmap(const std::string& sprite, int width, int height) {
    const bool vector = EndsWith(sprite, ".svg");
    // Bitmaps are loaded once and scaled when drawn; vector art is rasterised per size.
    const SpriteKey key{sprite, vector ? width : 0, vector ? height : 0};
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.lastUsed = paints_;
        return it->second.ok ? &it->second.bitmap : nullptr;
    }
    const std::string path = Assets::Resolve(sprite);
    SDL_Surface* surface = nullptr;
    if (vector) {
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb"))
            surface = IMG_LoadSizedSVG_RW(file, width, height), SDL_RWclose(file);
    } else {
        surface = IMG_Load(path.c_str());
    }
    CachedBitmap& entry = sprites_[key];
    entry.lastUsed = paints_;
    if (surface) {
        entry.ok = ToBitmap(surface, entry.bitmap, false);
        SDL_FreeSurface(surface);
    }
    if (!entry.ok && reportedMissing_.insert(sprite).second)
        log::Error("Image '", sprite, "' could not be loaded from ", path, ": ", IMG_GetError());
    return entry.ok ? &entry.bitmap : nullptr;
}

TTF_Font* SdlPainter::Font(bool bold, int pixelSize) {
    // One face per weight, set to each size as it is needed: every text is rasterised once and
    // kept, so a face per size would only hold memory (a face with its glyphs takes 0.2 MB or
    // more). SDL_ttf drops the glyphs it has rendered whenever a face's size is set, even to the
    // size it has, so the size is set only when it differs.
    Face& face = faces_[bold ? 1 : 0];
    if (!face.opened) {
        face.opened = true;
        if (ttfStarted_) {
            std::string error;
            const std::string path = Assets::FindFont(bold, &error);
            if (path.empty()) {
                if (fontError_.empty()) log::Error("Texts cannot be drawn: ", error);
                fontError_ = error;
            } else if ((face.font = TTF_OpenFont(path.c_str(), pixelSize))) {
                face.size = pixelSize;
            } else {
                if (fontError_.empty())
                    log::Error("Font ", path, " could not be opened: ", TTF_GetError());
                fontError_ = "font " + path + " could not be opened";
            }
        }
    }
    if (!face.font) return nullptr;
    if (face.size != pixelSize) {
        face.size = 0;  // unknown until set
        if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
        face.size = pixelSize;
    }
    return face.font;
}

void SdlPainter::RasteriseNewTexts(const CanvasView& view, const std::vector<DrawCommand>& list) {
    // The texts not drawn before, taken by weight and size: each size is set once, and the
    // glyphs rendered for one text serve every later text of its size. A screen that opens
    // shows dozens of new texts in a handful of sizes.
    struct Wanted {
        const DrawCommand* cmd;
        TextSize size;
    };
    std::vector<Wanted> wanted;
    for (const DrawCommand& cmd : list) {
        if (cmd.kind != DrawCommand::Kind::text) continue;
        const TextSize size = SizeOf(view, cmd);
        if (texts_.find(KeyOf(cmd, size)) == texts_.end()) wanted.push_back({&cmd, size});
    }
    std::stable_sort(wanted.begin(), wanted.end(), [](const Wanted& a, const Wanted& b) {
        return std::make_pair(a.cmd->bold, a.size.pixels) <
               std::make_pair(b.cmd->bold, b.size.pixels);
    });
    for (const Wanted& text : wanted)
        TextBitmap(*text.cmd, text.size);
}

SdlPainter::TextSize SdlPainter::SizeOf(const CanvasView& view, const DrawCommand& cmd) {
    return {std::max(1, int(std::lround(cmd.fontSize * view.scale))),
            std::max(1, int(std::lround(cmd.layoutSize.x * view.scale)))};
}

SdlPainter::TextKey SdlPainter::KeyOf(const DrawCommand& cmd, const TextSize& size) {
    return {cmd.text, cmd.bold, size.pixels, size.wrapWidth, int(cmd.align)};
}

const Bitmap* SdlPainter::TextBitmap(const DrawCommand& cmd, const TextSize& size) {
    TextKey key = KeyOf(cmd, size);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = paints_;
        return it->second.ok ? &it->second.bitmap : nullptr;
    }
    TTF_Font* font = Font(cmd.bold, size.pixels);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, cmd.align == Text::Align::left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : cmd.align == Text::Align::right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
    // Only the glyphs' coverage is kept, tinted when drawn: one picture serves every colour and
    // fade.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, cmd.text.c_str(), SDL_Color{255, 255, 255, 255}, size.wrapWidth);
    CachedBitmap& entry = texts_[std::move(key)];
    entry.lastUsed = paints_;
    if (surface) {
        entry.ok = ToBitmap(surface, entry.bitmap, true);
        SDL_FreeSurface(surface);
    }
    return entry.ok ? &entry.bitmap : nullptr;
}

void SdlPainter::EvictUnused() {
    auto sweep = [&](auto& cache) {
        if (cache.size() <= kCacheSoftLimit) return;
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.lastUsed + kKeepPaints < paints_)
                it = cache.erase(it);
            else
                ++it;
        }
    };
    sweep(texts_);
    sweep(sprites_);
}

}  // namespace eng::sdl

#include "engine/render/Compositor.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/render/Blend.h"
#include "engine/render/ShapeRaster.h"
#include "engine/widgets/Text.h"

namespace eng::render {
namespace {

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

// Which colours an image's art is drawn in (0: as written).
std::uint32_t ArtId(const DrawCommand& cmd) {
    return cmd.art ? cmd.art->id : 0u;
}

// Everything about a command that shows; the node it came from does not.
bool SameLook(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && a.centre == b.centre && a.size == b.size &&
           a.layoutSize == b.layoutSize && a.rotation == b.rotation && a.color == b.color &&
           a.cornerRadius == b.cornerRadius && a.thickness == b.thickness && a.sprite == b.sprite &&
           ArtId(a) == ArtId(b) && a.text == b.text && a.fontSize == b.fontSize &&
           a.bold == b.bold && a.align == b.align;
}

bool SameView(const CanvasView& a, const CanvasView& b) {
    return a.canvas == b.canvas && a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight &&
           a.scale == b.scale && a.offsetX == b.offsetX && a.offsetY == b.offsetY &&
           a.letterbox == b.letterbox && a.background == b.background &&
           a.minTextPixels == b.minTextPixels;
}

// The whole pixels of the canvas area (its edges rounded), where commands may draw.
IntRect CanvasPixels(const CanvasView& view) {
    const Rect area = view.CanvasPixels();
    auto round = [](float v) { return int(std::floor(v + 0.5f)); };
    return IntRect{round(area.x), round(area.y), round(area.x + area.w), round(area.y + area.h)}
        .Intersect({0, 0, view.pixelWidth, view.pixelHeight});
}

}  // namespace

bool Compositor::SameFrame(const PixelTarget& target, const CanvasView& view) const {
    return target.pixels == target_.pixels && target.width == target_.width &&
           target.height == target_.height && target.stride == target_.stride &&
           SameView(view, view_);
}

const std::vector<IntRect>& Compositor::Paint(const PixelTarget& target, const CanvasView& view,
                                              const std::vector<DrawCommand>& list,
                                              PictureSource& pictures, bool full) {
    full_ = full || previous_.empty() || !SameFrame(target, view);
    if (full_) layer_ = Layer{};
    target_ = target;
    view_ = view;
    canvasRect_ = CanvasPixels(view);
    Resolve(view, list, pictures);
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
    return changed_;
}

void Compositor::Resolve(const CanvasView& view, const std::vector<DrawCommand>& list,
                         PictureSource& pictures) {
    items_.clear();
    items_.reserve(list.size());
    for (const DrawCommand& cmd : list) {
        Item item;
        item.cmd = cmd;
        if (cmd.kind == DrawCommand::Kind::image) {
            const int w = std::max(1, int(std::lround(cmd.layoutSize.x * view.scale)));
            const int h = std::max(1, int(std::lround(cmd.layoutSize.y * view.scale)));
            item.bitmap = pictures.Sprite(cmd.sprite, w, h, cmd.art.get());
            const Vec2 size{cmd.size.x * view.scale, cmd.size.y * view.scale};
            item.placement = {view.ToPixel(cmd.centre),
                              {-size.x * 0.5f, -size.y * 0.5f},
                              size,
                              ScreenAngle(cmd.rotation)};
        } else if (cmd.kind == DrawCommand::Kind::text) {
            item.bitmap = pictures.Text(cmd, TextSize::Of(view, cmd));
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

void Compositor::FindChanges() {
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

void Compositor::ReleaseLayer() {
    const bool heldPixels = !layer_.pixels.empty();
    layer_ = Layer{};
    // A layer is as large as the canvas; the allocator is asked to hand the pages back.
    if (heldPixels) malloc_trim(0);
}

void Compositor::UpdateLayer() {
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

bool Compositor::FlatGround(std::size_t count, std::uint32_t& colour) const {
    const std::size_t cover = TopCover(canvasRect_, count);
    colour =
        cover == kNone ? Blend::Opaque(view_.background) : Blend::Opaque(items_[cover].cmd.color);
    for (std::size_t i = cover == kNone ? 0 : cover + 1; i < count; ++i)
        if (!items_[i].bounds.Intersect(canvasRect_).Empty()) return false;
    return true;
}

std::size_t Compositor::TopCover(const IntRect& rect, std::size_t end) const {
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

void Compositor::Redraw(const PixelTarget& target, const IntRect& rect) {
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

void Compositor::Compose(const PixelTarget& target, const IntRect& area) const {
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

std::size_t Compositor::LayGround(const PixelTarget& target, const IntRect& area, std::size_t next,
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

void Compositor::DrawItem(const PixelTarget& target, const IntRect& clip, const Item& item) const {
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

void Compositor::Bars(const PixelTarget& target, const IntRect& clip) const {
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

}  // namespace eng::render

#include "engine/backend/sdl/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/backend/sdl/ArtDecoder.h"
#include "engine/backend/sdl/FontFile.h"
#include "engine/backend/sdl/TextLibrary.h"
#include "engine/widgets/Text.h"

namespace eng::sdl {
namespace {
using render::Bitmap;
using render::CanvasView;
using render::DrawCommand;
using render::ImageRaster;
using render::IntRect;
using render::PixelTarget;
using render::TextSize;

constexpr std::size_t kCacheSoftLimit = 96;
constexpr std::uint64_t kKeepPaints = 120;  // pictures unused this many paints go

bool EndsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::char_traits<char>::length(tail);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
    return true;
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

SdlPainter::SdlPainter() = default;

SdlPainter::~SdlPainter() {
    ReleaseDecoders();
}

void SdlPainter::ReleaseDecoders() {
    // The next frame with new art or texts (a screen that opens, a score that changes) loads
    // them again.
    if (decoded_) ArtDecoder::Release(), decoded_ = false;
    TextLibrary::EndHold();
    if (!ttf_) return;
    for (Face& face : faces_) {
        if (face.font) ttf_->CloseFont(face.font);
        face = Face{};
    }
    ttf_->Quit();
    ttf_ = nullptr;
    TextLibrary::Release();
}

bool SdlPainter::FontReady(std::string* error) const {
    if (fontError_.empty()) return true;
    if (error) *error = fontError_;
    return false;
}

std::size_t SdlPainter::CacheBytes() const {
    std::size_t bytes = compositor_.Bytes();
    for (const auto& [key, entry] : texts_)
        bytes += entry.bitmap.Bytes();
    for (const auto& [key, entry] : sprites_)
        bytes += entry.bitmap.Bytes();
    return bytes;
}

const std::vector<IntRect>& SdlPainter::Paint(const PixelTarget& target, const CanvasView& view,
                                              const std::vector<DrawCommand>& list, bool full) {
    ++paints_;
    RasteriseNewTexts(view, list);
    const std::vector<IntRect>& changed = compositor_.Paint(target, view, list, *this, full);
    EvictUnused();
    return changed;
}

const Bitmap* SdlPainter::Sprite(const std::string& sprite, int width, int height,
                                 const render::ArtColours* art) {
    const bool vector = EndsWith(sprite, ".svg");
    if (!vector) art = nullptr;
    // Bitmaps are loaded once and scaled when drawn; vector art is rasterised per size and per
    // set of colours it is drawn in.
    const SpriteKey key{sprite, vector ? width : 0, vector ? height : 0, art ? art->id : 0u};
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.lastUsed = paints_;
        return it->second.ok ? &it->second.bitmap : nullptr;
    }
    const std::string path = Assets::Resolve(sprite);
    std::string why;
    SDL_Surface* surface = nullptr;
    if (vector && art) {
        // The art is written in the light colours: the look's own are put in before decoding.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (in)
            surface = ArtDecoder::LoadSvgText(art->Apply(text.str()), width, height, &why);
        else
            why = "cannot read the file";
    } else {
        surface = ArtDecoder::Load(path, width, height, &why);
    }
    decoded_ = true;
    CachedBitmap& entry = sprites_[key];
    entry.lastUsed = paints_;
    if (surface) {
        entry.ok = ToBitmap(surface, entry.bitmap, false);
        SDL_FreeSurface(surface);
    }
    if (!entry.ok && reportedMissing_.insert(sprite).second)
        log::Error("Image '", sprite, "' could not be loaded from ", path, ": ", why);
    return entry.ok ? &entry.bitmap : nullptr;
}

TTF_Font* SdlPainter::Font(bool bold, int pixelSize) {
    // One face per weight, set to each size as it is needed: every text is rasterised once and
    // kept, so a face per size would only hold memory (a face with its glyphs takes 0.2 MB or
    // more). SDL_ttf drops the glyphs it has rendered whenever a face's size is set, even to the
    // size it has, so the size is set only when it differs.
    Face& face = faces_[bold ? 1 : 0];
    if (!face.opened && fontError_.empty()) {
        face.opened = true;
        if (!ttf_) {
            std::string error;
            const TextLibrary* library = TextLibrary::Get(&error);
            if (library && library->Init() != 0) {
                error = std::string("the font library did not start: ") + SDL_GetError();
                TextLibrary::Release();
                library = nullptr;
            }
            if (!library) {
                log::Error("Texts cannot be drawn: ", error);
                fontError_ = error;
                return nullptr;
            }
            ttf_ = library;
        }
        const FontFile::Choice& choice = FontFile::For(bold);
        if (choice.path.empty()) {
            const std::string error = "no usable font: " + Assets::FontSearchDescription(bold);
            log::Error("Texts cannot be drawn: ", error);
            fontError_ = error;
        } else if ((face.font = ttf_->OpenFont(choice.path.c_str(), pixelSize))) {
            face.size = pixelSize;
        } else {
            log::Error("Font ", choice.path, " could not be opened: ", SDL_GetError());
            fontError_ = "font " + choice.path + " could not be opened";
        }
    }
    if (!face.font) return nullptr;
    if (face.size != pixelSize) {
        face.size = 0;  // unknown until set
        if (ttf_->SetFontSize(face.font, pixelSize) != 0) return nullptr;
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
        const TextSize size = TextSize::Of(view, cmd);
        if (texts_.find(KeyOf(cmd, size)) == texts_.end()) wanted.push_back({&cmd, size});
    }
    std::stable_sort(wanted.begin(), wanted.end(), [](const Wanted& a, const Wanted& b) {
        return std::make_pair(a.cmd->bold, a.size.pixels) <
               std::make_pair(b.cmd->bold, b.size.pixels);
    });
    for (const Wanted& text : wanted)
        Text(*text.cmd, text.size);
}

SdlPainter::TextKey SdlPainter::KeyOf(const DrawCommand& cmd, const TextSize& size) {
    return {cmd.text, cmd.bold, size.pixels, size.wrapWidth, int(cmd.align)};
}

const Bitmap* SdlPainter::Text(const DrawCommand& cmd, const TextSize& size) {
    TextKey key = KeyOf(cmd, size);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = paints_;
        return it->second.ok ? &it->second.bitmap : nullptr;
    }
    TTF_Font* font = Font(cmd.bold, size.pixels);
    if (!font) return nullptr;
    ttf_->SetFontWrappedAlign(font, cmd.align == eng::Text::Align::left ? TTF_WRAPPED_ALIGN_LEFT
                                    : cmd.align == eng::Text::Align::right
                                        ? TTF_WRAPPED_ALIGN_RIGHT
                                        : TTF_WRAPPED_ALIGN_CENTER);
    // Only the glyphs' coverage is kept, tinted when drawn: one picture serves every colour and
    // fade.
    SDL_Surface* surface = ttf_->RenderUTF8_Blended_Wrapped(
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

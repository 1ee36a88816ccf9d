#pragma once
// The art's decoders: SDL_image, loaded when a picture is to be read or written and let go again
// once that is done. The library brings the decoders of TIFF, WebP, JPEG, LERC and JBIG, which
// the game's SVG and PNG art never needs; loaded only for the moments it decodes, they are not
// in the process while it plays. Its SVG rasteriser is the one the art has always been drawn
// with, so the pixels are the same. Internal to the SDL backend.
#include <SDL.h>

#include <string>

namespace eng::sdl {

class ArtDecoder {
  public:
    // The picture in the file at `path`: an SVG rasterised to `width` x `height`, any other
    // format at its own size. Null, with the reason, when it cannot be read.
    static SDL_Surface* Load(const std::string& path, int width, int height, std::string* error);
    // The SVG picture written in `svg`, rasterised to `width` x `height`; null with the reason.
    static SDL_Surface* LoadSvgText(const std::string& svg, int width, int height,
                                    std::string* error);
    // Writes `surface` to `stream` as a PNG file (closing the stream); false with the reason.
    static bool SavePng(SDL_Surface* surface, SDL_RWops* stream, std::string* error);
    // Whether the art file at `path` can be drawn: it decodes and shows something (a file cut
    // short can decode to a blank picture). False with the reason.
    static bool Check(const std::string& path, std::string* error);
    // Lets the library go until it is needed again.
    static void Release();
};

}  // namespace eng::sdl

#pragma once
// SDL_ttf, loaded while texts are rasterised and let go again once a frame's new texts are in.
// Under it are FreeType and HarfBuzz (with graphite2 and brotli), which the game needs only for
// the moments it sets new texts; the same library draws them, so the pixels are the same.
// (GLib, which HarfBuzz brings, asks never to be unloaded and stays once it has come.) Internal
// to the SDL backend.
#include <SDL_ttf.h>

#include <string>

namespace eng::sdl {

struct TextLibrary {
    decltype(&TTF_Init) Init = nullptr;
    decltype(&TTF_Quit) Quit = nullptr;
    decltype(&TTF_OpenFont) OpenFont = nullptr;
    decltype(&TTF_CloseFont) CloseFont = nullptr;
    decltype(&TTF_SetFontSize) SetFontSize = nullptr;
    decltype(&TTF_SetFontWrappedAlign) SetFontWrappedAlign = nullptr;
    decltype(&TTF_RenderUTF8_Blended_Wrapped) RenderUTF8_Blended_Wrapped = nullptr;
    decltype(&TTF_GlyphIsProvided) GlyphIsProvided = nullptr;

    // The library, loaded if it is not, for one more user; null (with the reason) when it is
    // not installed or lacks a function the game uses.
    static const TextLibrary* Get(std::string* error);
    // One user is done with the library (its fonts closed, Quit called); the last one unloads
    // it, unless it is held.
    static void Release();
    // Keeps the library loaded with no user (the start's font check, for the first frame).
    static void Hold();
    // Ends Hold; the library goes if nobody uses it.
    static void EndHold();
};

}  // namespace eng::sdl

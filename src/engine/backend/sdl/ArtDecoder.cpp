/*
 * Decodes and writes pictures through SDL_image, which is opened at run time instead of being
 * linked. Each operation first goes through Get, which loads the library on demand and keeps its
 * handle and functions in one static record shared by the whole process. That record stays filled
 * until Release empties it, after which the next operation loads the library again. Check builds
 * on Load and looks at the decoded pixels.
 */
#include "engine/backend/sdl/ArtDecoder.h"

#include <dlfcn.h>

#include <cctype>
#include <cstring>

namespace eng::sdl {
namespace {

constexpr const char* kLibrary = "libSDL2_image-2.0.so.0";

struct Library {
    void* handle = nullptr;
    SDL_Surface* (*loadSizedSvg)(SDL_RWops*, int, int) = nullptr;
    SDL_Surface* (*load)(const char*) = nullptr;
    int (*savePng)(SDL_Surface*, SDL_RWops*, int) = nullptr;
};

Library& Loaded() {
    static Library library;
    return library;
}

template <class Function>
bool Bind(void* handle, const char* name, Function& function) {
    void* symbol = dlsym(handle, name);
    if (!symbol) return false;
    // The address is copied bytewise because C++ does not guarantee a cast from an object pointer
    // to a function pointer.
    std::memcpy(&function, &symbol, sizeof function);
    return true;
}

// The library, loaded if it is not; null with the reason when it cannot be.
const Library* Get(std::string* error) {
    Library& library = Loaded();
    if (library.handle) return &library;
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message once read, so it is called a single time and the result kept.
        const char* why = dlerror();
        if (error)
            *error = std::string("the picture library cannot be loaded: ") + (why ? why : kLibrary);
        return nullptr;
    }
    // Filled in a local first, so the shared record has a handle only when all three functions are
    // bound. After a failure it is still empty and the next call tries again.
    Library found;
    found.handle = handle;
    if (!Bind(handle, "IMG_LoadSizedSVG_RW", found.loadSizedSvg) ||
        !Bind(handle, "IMG_Load", found.load) || !Bind(handle, "IMG_SavePNG_RW", found.savePng)) {
        if (error) *error = std::string("the picture library ") + kLibrary + " is too old";
        dlclose(handle);
        return nullptr;
    }
    library = found;
    return &library;
}

// Ignores case, so "A.SVG" counts as well; a path shorter than the extension is turned away before
// substr could be given a wrapped position.
bool EndsWithSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".svg";
}

}  // namespace

SDL_Surface* ArtDecoder::Load(const std::string& path, int width, int height, std::string* error) {
    const Library* library = Get(error);
    if (!library) return nullptr;
    SDL_Surface* surface = nullptr;
    if (EndsWithSvg(path)) {
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            surface = library->loadSizedSvg(file, width, height);
            // The SVG loader leaves the stream open, so it is closed here whether or not decoding
            // worked.
            SDL_RWclose(file);
        }
    } else {
        surface = library->load(path.c_str());
    }
    if (!surface && error) *error = SDL_GetError();
    return surface;
}

SDL_Surface* ArtDecoder::LoadSvgText(const std::string& svg, int width, int height,
                                     std::string* error) {
    const Library* library = Get(error);
    if (!library) return nullptr;
    SDL_Surface* surface = nullptr;
    if (SDL_RWops* text = SDL_RWFromConstMem(svg.data(), int(svg.size()))) {
        surface = library->loadSizedSvg(text, width, height);
        SDL_RWclose(text);
    }
    if (!surface && error) *error = SDL_GetError();
    return surface;
}

bool ArtDecoder::SavePng(SDL_Surface* surface, SDL_RWops* stream, std::string* error) {
    const Library* library = Get(error);
    if (!library) {
        // The stream is closed on this path too, so the caller never has to close it, whatever the
        // result.
        SDL_RWclose(stream);
        return false;
    }
    // The last argument, 1, has SDL_image close the stream itself, on failure as well.
    if (library->savePng(surface, stream, 1) == 0) return true;
    if (error) *error = SDL_GetError();
    return false;
}

bool ArtDecoder::Check(const std::string& path, std::string* error) {
    constexpr int kSide = 64;
    SDL_Surface* surface = Load(path, kSide, kSide, error);
    if (!surface) return false;
    bool shows = false;
    // One known 32-bit format lets the loop below read alpha the same way for every picture.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (argb && SDL_LockSurface(argb) == 0) {
        for (int y = 0; y < argb->h && !shows; ++y) {
            // Rows are found by pitch, which counts bytes and may include padding beyond the
            // width.
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch);
            for (int x = 0; x < argb->w && !shows; ++x)
                shows = (row[x] >> 24) != 0;
        }
        SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    if (!shows && error) *error = "it decodes to an empty picture";
    return shows;
}

void ArtDecoder::Release() {
    Library& library = Loaded();
    if (!library.handle) return;
    dlclose(library.handle);
    // Clearing the record drops the function pointers along with the handle, so Get cannot hand
    // out addresses from the closed library.
    library = Library{};
}

}  // namespace eng::sdl

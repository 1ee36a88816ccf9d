/*
 * Loads SDL_ttf at run time and shares one table of its functions among counted users. Get loads
 * it or adds a user, Release takes one off, and the library is closed once there are no users and
 * no hold. Pointers from Get lead to that shared table, which is cleared on unloading, so a user
 * must not call through them after its Release.
 */
#include "engine/backend/sdl/TextLibrary.h"

#include <dlfcn.h>

#include <cstring>

namespace eng::sdl {
namespace {

constexpr const char* kLibrary = "libSDL2_ttf-2.0.so.0";

struct Loaded {
    void* handle = nullptr;
    TextLibrary library;
    int users = 0;
    bool held = false;
};

void UnloadIfUnused(Loaded& state) {
    if (!state.handle || state.users > 0 || state.held) return;
    dlclose(state.handle);
    state = Loaded{};
}

Loaded& State() {
    static Loaded loaded;
    return loaded;
}

template <class Function>
bool Bind(void* handle, const char* name, Function& function, std::string& missing) {
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        missing += missing.empty() ? name : std::string(", ") + name;
        return false;
    }
    // C++ does not promise a cast from an object pointer to a function pointer, so the bytes are
    // copied.
    std::memcpy(&function, &symbol, sizeof function);
    return true;
}

}  // namespace

const TextLibrary* TextLibrary::Get(std::string* error) {
    Loaded& state = State();
    if (state.handle) {
        ++state.users;
        return &state.library;
    }
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        if (error)
            *error = std::string("the font library cannot be loaded: ") + (why ? why : kLibrary);
        return nullptr;
    }
    TextLibrary t;
    std::string missing;
    // Results are not checked one by one, so that the error names each missing function.
    Bind(handle, "TTF_Init", t.Init, missing);
    Bind(handle, "TTF_Quit", t.Quit, missing);
    Bind(handle, "TTF_OpenFont", t.OpenFont, missing);
    Bind(handle, "TTF_CloseFont", t.CloseFont, missing);
    Bind(handle, "TTF_SetFontSize", t.SetFontSize, missing);
    Bind(handle, "TTF_SetFontWrappedAlign", t.SetFontWrappedAlign, missing);
    Bind(handle, "TTF_RenderUTF8_Blended_Wrapped", t.RenderUTF8_Blended_Wrapped, missing);
    Bind(handle, "TTF_GlyphIsProvided", t.GlyphIsProvided, missing);
    if (!missing.empty()) {
        if (error) *error = std::string("the font library ") + kLibrary + " lacks " + missing;
        dlclose(handle);
        return nullptr;
    }
    // The state is filled only once the table is complete; a failed load leaves it empty and the
    // next Get tries again.
    state.handle = handle;
    state.library = t;
    state.users = 1;
    return &state.library;
}

void TextLibrary::Release() {
    Loaded& state = State();
    if (state.users > 0) --state.users;
    UnloadIfUnused(state);
}

void TextLibrary::Hold() {
    // Without a loaded library this does nothing, so Hold has to come before the last Release.
    if (State().handle) State().held = true;
}

void TextLibrary::EndHold() {
    Loaded& state = State();
    state.held = false;
    UnloadIfUnused(state);
}

}  // namespace eng::sdl

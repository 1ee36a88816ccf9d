/*
 * Loads SDL_mixer at run time and fills a table of function pointers from it. Get runs Load once
 * through a function static and hands out either the table or the stored reason, so a failure is
 * remembered too and not tried again. The table is all or nothing: a single name that cannot be
 * found discards it.
 */
#include "engine/backend/sdl/MixerLibrary.h"

#include <dlfcn.h>

#include <cstring>

namespace eng::sdl {
namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

// Leaves `function` as it was when the name is not found and adds the name to `missing`, so Load
// can go through the whole list and report the gaps in one message, such as "Mix_Volume,
// Mix_Playing".
template <class Function>
bool Bind(void* library, const char* name, Function& function, std::string& missing) {
    void* symbol = dlsym(library, name);
    if (!symbol) {
        missing += missing.empty() ? name : std::string(", ") + name;
        return false;
    }
    // The address is copied as bytes because standard C++ does not promise a cast from an object
    // pointer to a function pointer.
    std::memcpy(&function, &symbol, sizeof function);
    return true;
}

struct Loaded {
    MixerLibrary mixer;
    std::string error;  // empty once loaded
};

Loaded Load() {
    Loaded out;
    // RTLD_NOW resolves the library's own symbols here, so a broken dependency fails now and not
    // at a later call.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        out.error = std::string("the sound library could not be loaded: ") + (why ? why : kLibrary);
        return out;
    }
    MixerLibrary& m = out.mixer;
    std::string missing;
    Bind(library, "Mix_OpenAudio", m.OpenAudio, missing);
    Bind(library, "Mix_CloseAudio", m.CloseAudio, missing);
    Bind(library, "Mix_QuerySpec", m.QuerySpec, missing);
    Bind(library, "Mix_AllocateChannels", m.AllocateChannels, missing);
    Bind(library, "Mix_ChannelFinished", m.ChannelFinished, missing);
    Bind(library, "Mix_LoadWAV", m.LoadWAV, missing);
    Bind(library, "Mix_FreeChunk", m.FreeChunk, missing);
    Bind(library, "Mix_PlayChannel", m.PlayChannel, missing);
    Bind(library, "Mix_HaltChannel", m.HaltChannel, missing);
    Bind(library, "Mix_Volume", m.Volume, missing);
    Bind(library, "Mix_Playing", m.Playing, missing);
    if (!missing.empty()) {
        // An older or broken library: none of it is used.
        out.error = std::string("the sound library ") + kLibrary + " lacks " + missing;
        // Cleared along with dlclose, after which the pointers already bound would lead nowhere.
        out.mixer = MixerLibrary{};
        dlclose(library);
    }
    // Otherwise the library stays loaded for the rest of the run.
    return out;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string* error) {
    static const Loaded loaded = Load();
    if (loaded.error.empty()) return &loaded.mixer;
    if (error) *error = loaded.error;
    return nullptr;
}

}  // namespace eng::sdl

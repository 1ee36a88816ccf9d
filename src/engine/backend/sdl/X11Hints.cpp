/*
 * Removes the transient-for mark from an X11 window when it points at the root window. The Xlib
 * functions are looked up once, at run time, and nothing is done when the window is not on X11 or
 * a function is missing. In a build without SDL's X11 driver the call has no effect.
 */
#include "engine/backend/sdl/X11Hints.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace eng::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
// Xlib is reached through the library SDL itself loaded, so the game links no X library.
struct Xlib {
    using GetTransientFor = Status (*)(Display*, Window, Window*);
    using DeleteProperty = int (*)(Display*, Window, Atom);
    using DefaultRoot = Window (*)(Display*);
    using Flush = int (*)(Display*);
    GetTransientFor getTransientFor = nullptr;
    DeleteProperty deleteProperty = nullptr;
    DefaultRoot defaultRoot = nullptr;
    Flush flush = nullptr;

    // The lookup runs on the first call and its result, failure included, is kept for the run. The
    // library is not unloaded, so the pointers stay valid.
    static const Xlib* Get() {
        static const Xlib lib = [] {
            Xlib x;
            void* so = SDL_LoadObject("libX11.so.6");
            if (!so) return x;
            x.getTransientFor =
                reinterpret_cast<GetTransientFor>(SDL_LoadFunction(so, "XGetTransientForHint"));
            x.deleteProperty =
                reinterpret_cast<DeleteProperty>(SDL_LoadFunction(so, "XDeleteProperty"));
            x.defaultRoot =
                reinterpret_cast<DefaultRoot>(SDL_LoadFunction(so, "XDefaultRootWindow"));
            x.flush = reinterpret_cast<Flush>(SDL_LoadFunction(so, "XFlush"));
            return x;
        }();
        return lib.getTransientFor && lib.deleteProperty && lib.defaultRoot && lib.flush ? &lib
                                                                                         : nullptr;
    }
};
constexpr Atom kTransientFor = 68;  // XA_WM_TRANSIENT_FOR
}  // namespace
#endif

void X11Hints::DropTransientForRoot(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads the version from the struct before filling it, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    const Xlib* x = Xlib::Get();
    if (!x) return;
    Display* display = info.info.x11.display;
    Window owner = 0;
    // A mark that names a window other than the root stays.
    if (!x->getTransientFor(display, info.info.x11.window, &owner) ||
        owner != x->defaultRoot(display))
        return;
    x->deleteProperty(display, info.info.x11.window, kTransientFor);
    // Xlib queues requests; without the flush the deletion could wait in the client's buffer.
    x->flush(display);
#else
    (void)window;
#endif
}

}  // namespace eng::sdl

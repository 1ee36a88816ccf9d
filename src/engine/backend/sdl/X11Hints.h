#pragma once
// What SDL leaves on an X11 window that the game does not want there. Internal to the SDL
// backend.
struct SDL_Window;

namespace eng::sdl {

class X11Hints {
  public:
    // SDL marks its window transient for the root window when no window manager has named the
    // Motif hints (none runs yet, or one that does not use them): a window manager that comes
    // later then takes the game for a dialog of the desktop. The mark is taken off again; on
    // any other display, or with no mark, nothing is done.
    static void DropTransientForRoot(SDL_Window* window);
};

}  // namespace eng::sdl

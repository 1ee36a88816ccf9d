/*
 * Turns SDL events into pushes on an Input and keeps no state of its own. Translate is the way in:
 * it brings mouse and finger positions to output pixels, maps them through the view to canvas
 * units and pushes them with a pointer id, while key presses go to Key, which hands z, h and v to
 * Letter. A false result means nothing was pushed. The shortcut tests only inspect a key event,
 * and Key does not look at Alt, so Alt+Enter must be tested for before Translate or it is pushed
 * as a plain enter.
 */
#include "engine/backend/sdl/SdlInput.h"

namespace eng::sdl {

bool SdlInput::Translate(const SDL_Event& event, const render::CanvasView& view,
                         Vec2 pointsToPixels, Input& input) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events too; their mouse copies would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            // Mouse positions come in window coordinates: with a pointsToPixels of 2, x = 100
            // becomes output pixel 200 before ToCanvas.
            const Vec2 pixel{float(event.button.x) * pointsToPixels.x,
                             float(event.button.y) * pointsToPixels.y};
            input.PushPointer({event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::down
                                                                 : PointerEvent::Type::up,
                               view.ToCanvas(pixel), 0});
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            const Vec2 pixel{float(event.motion.x) * pointsToPixels.x,
                             float(event.motion.y) * pointsToPixels.y};
            input.PushPointer({PointerEvent::Type::move, view.ToCanvas(pixel), 0});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so they scale by the view's
            // pixel size and need no pointsToPixels: 0.5 across 1280 pixels is 640.
            const Vec2 pixel{event.tfinger.x * float(view.pixelWidth),
                             event.tfinger.y * float(view.pixelHeight)};
            // Id 0 belongs to the mouse. Keeping the low 30 bits and adding 1 makes every finger's
            // id positive and within int; finger 0 becomes 1.
            const int id = 1 + int(event.tfinger.fingerId & 0x3fffffff);
            input.PushPointer(
                {event.type == SDL_FINGERDOWN ? PointerEvent::Type::down : PointerEvent::Type::up,
                 view.ToCanvas(pixel), id});
            return true;
        }
        case SDL_KEYDOWN:
            return Key(event.key, input);
        default:
            return false;
    }
}

bool SdlInput::IsQuitShortcut(const SDL_KeyboardEvent& key) {
    const Uint16 mod = key.keysym.mod;
    return key.keysym.sym == SDLK_q && (mod & KMOD_CTRL) && !(mod & (KMOD_SHIFT | KMOD_ALT));
}

bool SdlInput::IsFullscreenShortcut(const SDL_KeyboardEvent& key) {
    const Uint16 mod = key.keysym.mod;
    const SDL_Keycode sym = key.keysym.sym;
    // Caps Lock and Num Lock are not among the tested bits, so they do not disable the shortcut.
    if (sym == SDLK_F11) return !(mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_ALT | KMOD_GUI));
    return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT) &&
           !(mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_GUI));
}

void SdlInput::PointerLeft(Input& input) {
    // Far outside any canvas, so that no control is found there.
    input.PushPointer({PointerEvent::Type::move, {-1.0e6f, -1.0e6f}, 0});
}

bool SdlInput::Letter(const SDL_KeyboardEvent& key, Input& input) {
    // A held letter acts once; other modifiers leave the letter to whoever else reads it.
    if (key.repeat != 0) return false;
    const Uint16 mod = key.keysym.mod;
    if (mod & (KMOD_SHIFT | KMOD_ALT | KMOD_GUI)) return false;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    if (key.keysym.sym == SDLK_z && ctrl) {
        input.PushKey(eng::Key::ctrlZ);
        return true;
    }
    // Ctrl+H asks for a hint as H does, as desktop games have it.
    if (key.keysym.sym == SDLK_h && ctrl) {
        input.PushKey(eng::Key::h);
        return true;
    }
    // Ctrl with z or h has already returned, so this turns away Ctrl+V.
    if (ctrl) return false;
    if (key.keysym.sym == SDLK_h) input.PushKey(eng::Key::h);
    if (key.keysym.sym == SDLK_v) input.PushKey(eng::Key::v);
    // A plain z reaches this point, pushes nothing and reports false.
    return key.keysym.sym == SDLK_h || key.keysym.sym == SDLK_v;
}

// Tab and the arrows let key repeats through, so holding one keeps moving; the other keys act once
// per press.
bool SdlInput::Key(const SDL_KeyboardEvent& key, Input& input) {
    const bool repeat = key.repeat != 0;
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            if (repeat) return false;  // holding back must not close screen after screen
            input.PushKey(eng::Key::back);
            return true;
        case SDLK_TAB:
            input.PushKey((key.keysym.mod & KMOD_SHIFT) ? eng::Key::shiftTab : eng::Key::tab);
            return true;
        case SDLK_F1:
            if (repeat) return false;
            input.PushKey(eng::Key::f1);
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (repeat) return false;
            input.PushKey(eng::Key::enter);
            return true;
        case SDLK_SPACE:
            if (repeat) return false;
            input.PushKey(eng::Key::space);
            return true;
        case SDLK_UP:
            input.PushKey(eng::Key::up);
            return true;
        case SDLK_DOWN:
            input.PushKey(eng::Key::down);
            return true;
        case SDLK_LEFT:
            input.PushKey(eng::Key::left);
            return true;
        case SDLK_RIGHT:
            input.PushKey(eng::Key::right);
            return true;
        case SDLK_z:
        case SDLK_h:
        case SDLK_v:
            return Letter(key, input);
        default:
            return false;
    }
}

}  // namespace eng::sdl

#pragma once
// What each key the game reads is pressed with, in the words a player reads: the one list the
// help shows. The window's translation of key presses is tested against it, so the two cannot
// drift apart.
#include <string_view>

#include "engine/Input.h"

namespace eng {

struct KeyBinding {
    std::string_view chord;  // "Ctrl+Z": modifiers, then SDL's name of the key
    Key key;
};

inline constexpr KeyBinding kKeyBindings[] = {
    {"Escape", Key::back},  {"Tab", Key::tab},      {"Shift+Tab", Key::shiftTab},
    {"Up", Key::up},        {"Down", Key::down},    {"Left", Key::left},
    {"Right", Key::right},  {"Return", Key::enter}, {"Space", Key::space},
    {"Ctrl+Z", Key::ctrlZ}, {"H", Key::h},          {"Ctrl+H", Key::h},
    {"V", Key::v},          {"F1", Key::f1},
};

// Shortcuts the window acts on by itself, not keys a screen reads.
struct WindowShortcut {
    std::string_view chord;
    std::string_view action;
};

inline constexpr WindowShortcut kWindowShortcuts[] = {
    {"F11", "full screen on or off"},
    {"Alt+Return", "full screen on or off"},
    {"Ctrl+Q", "quit (progress is kept)"},
};

}  // namespace eng

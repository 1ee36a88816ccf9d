/*
 * Drives the scene from text commands, one a line. Run reads a line, Execute strips its comment
 * and passes the arguments to the command's handler, and the handler acts on the scene or prints a
 * JSON answer. Commands that stand for player input queue their events and then run a frame, so
 * the scene has handled them before the next command begins. A handler that fails returns false
 * with a reason, which travels back to Run; Run reports it with the line number and stops.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <optional>
#include <ostream>

#include "app/SceneReport.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/Dropdown.h"

namespace {

// The result is a view into the caller's text and lives no longer than it does. The carriage
// return counts as blank, so scripts with Windows line ends read the same. Blank text returns
// early because substr throws when its start is npos.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Splits off the first word; `rest` is what follows, trimmed.
std::string_view FirstWord(std::string_view text, std::string_view& rest) {
    // Trimming first means the blank found next ends a real word; otherwise "  tick 5" would give
    // an empty command instead of "tick" with "5" as the rest.
    text = Trim(text);
    const auto space = text.find_first_of(" \t");
    if (space == std::string_view::npos) {
        rest = {};
        return text;
    }
    rest = Trim(text.substr(space));
    return text.substr(0, space);
}

// Splits off the last word; `head` is what comes before it, trimmed.
std::string_view LastWord(std::string_view text, std::string_view& head) {
    // Cutting at the last blank lets the head contain blanks itself: "Menu/Sound Mode 2" splits
    // into "Menu/Sound Mode" and "2". A single word leaves the head empty.
    text = Trim(text);
    const auto space = text.find_last_of(" \t");
    if (space == std::string_view::npos) {
        head = {};
        return text;
    }
    head = Trim(text.substr(0, space));
    return text.substr(space + 1);
}

// The whole text has to be consumed, so "5x" is refused, and a number too large for the type sets
// ec. from_chars also takes no leading blank or plus sign. After a refusal `value` may already
// have changed, as "5x" leaves 5 in it.
bool ParseInt(std::string_view text, long long& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty();
}

// strtod needs a terminated string, hence the copy. Empty text is refused beforehand, since strtod
// would consume nothing and the end test would still hold. The isfinite test turns away "inf",
// "nan" and overflows such as "1e999".
bool ParseNumber(std::string_view text, double& value) {
    if (text.empty()) return false;
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(value);
}

// The automation's key names, in the order its messages list them. The one table of them: the
// message for an unknown name is made from it. A name without a key presses the window's
// full-screen shortcut, which is no key a screen reads.
struct NamedKey {
    std::string_view name;
    std::optional<eng::Key> key;
};

constexpr NamedKey kKeys[] = {
    {"back", eng::Key::back},    {"escape", eng::Key::back},
    {"tab", eng::Key::tab},      {"shift-tab", eng::Key::shiftTab},
    {"enter", eng::Key::enter},  {"space", eng::Key::space},
    {"up", eng::Key::up},        {"down", eng::Key::down},
    {"left", eng::Key::left},    {"right", eng::Key::right},
    {"ctrl-z", eng::Key::ctrlZ}, {"h", eng::Key::h},
    {"ctrl-h", eng::Key::h},     {"v", eng::Key::v},
    {"f1", eng::Key::f1},        {"f11", std::nullopt},
};

// Names match exactly, case included. The pointer leads into the constant table, so it stays valid
// after the call.
const NamedKey* KeyNamed(std::string_view name) {
    for (const NamedKey& entry : kKeys)
        if (entry.name == name) return &entry;
    return nullptr;
}

// "back, escape, tab, ...": every name of the key table.
std::string KeyNames() {
    std::string names;
    for (const auto& entry : kKeys)
        names.append(names.empty() ? "" : ", ").append(entry.name);
    return names;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

}  // namespace

// The scene and both streams are held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(eng::Scene& scene, std::ostream& out, std::ostream& err,
                           std::string sourceName)
    : scene_(scene),
      loop_(scene),
      out_(out),
      err_(err),
      sourceName_(sourceName == "-" ? "stdin" : std::move(sourceName)) {}

int ScriptRunner::Run(std::istream& in) {
    std::string line;
    int number = 0;
    bool tooLong = false;
    while (ReadLine(in, line, tooLong)) {
        // Blank and comment lines are counted too, from 1, so the number in a message is the
        // line's place in the script.
        ++number;
        if (tooLong) {
            err_ << eng::log::EscapeControls(sourceName_) << ":" << number << ": "
                 << Excerpt(line, kShownLineChars) << ": the line is longer than " << kMaxLineBytes
                 << " bytes" << std::endl;
            return kCannotCarryOut;
        }
        bool quit = false;
        std::string error;
        const bool done = Execute(line, quit, error);
        // What the command logged is on disk before the next one, however the run ends.
        eng::log::Flush();
        if (!done) {
            // The reason quotes parts of the line (a path, a name): escaped as the line is.
            err_ << eng::log::EscapeControls(sourceName_) << ":" << number << ": "
                 << eng::log::EscapeControls(Trim(line)) << ": " << eng::log::EscapeControls(error)
                 << std::endl;
            return kCannotCarryOut;
        }
        // Whatever follows the quit command is left unread.
        if (quit) break;
    }
    return 0;
}

// Bytes come straight from the stream buffer, so the limit is applied while the line grows and not
// after it has been stored whole.
bool ScriptRunner::ReadLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* source = in.rdbuf();
    if (!source) return false;
    for (;;) {
        const int c = source->sbumpc();
        // A last line without a newline still counts as a line; the call after it finds nothing
        // and returns false.
        if (c == std::char_traits<char>::eof()) return !line.empty();
        if (c == '\n') return true;
        // The newline is tested first, so a line of exactly 65536 bytes passes and the byte after
        // that sets `tooLong`.
        if (line.size() == kMaxLineBytes) {
            // Nothing more of it is read: the run ends here.
            tooLong = true;
            return true;
        }
        line.push_back(char(c));
    }
}

std::string ScriptRunner::Excerpt(std::string_view line, std::size_t maxChars) {
    std::string shown = "'";
    std::size_t i = 0;
    while (i < line.size()) {
        // One character at a time (a UTF-8 sequence is kept whole), escaped.
        const auto lead = static_cast<unsigned char>(line[i]);
        // The first byte gives the sequence length: 0xc3 means 2 bytes, 0xe2 means 3, and plain
        // ASCII or a stray continuation byte counts as 1. A sequence cut off by the end of the
        // line is clipped by substr.
        const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
        const std::string piece = eng::log::EscapeControls(line.substr(i, length));
        // The length is taken after escaping and in bytes, with the opening quote discounted by
        // the - 1. With a limit of 80 and 79 bytes shown, a two-byte piece no longer fits and ends
        // the excerpt.
        if (shown.size() - 1 + piece.size() > maxChars) break;
        shown += piece;
        i += length;
    }
    shown += i < line.size() ? "'..." : "'";
    return shown;
}

bool ScriptRunner::Execute(std::string_view line, bool& quit, std::string& error) {
    // Everything from the first '#' on is dropped wherever it stands, so no path or file name in a
    // script can contain one.
    if (const auto hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
    std::string_view args;
    const std::string_view command = FirstWord(line, args);
    if (command.empty()) return true;
    if (command == "tick") return Tick(args, error);
    if (command == "wait") return Wait(args, error);
    if (command == "click") return Click(args, error);
    if (command == "tap") return Tap(args, error);
    if (command == "key") return Key(args, error);
    if (command == "hover") return Hover(args, error);
    if (command == "select") return Select(args, error);
    if (command == "dump") return Dump(args, error);
    if (command == "screenshot") return Screenshot(args, error);
    const bool bare = args.empty();
    if (command == "pause" && bare) {
        scene_.SetPaused(true);
        return true;
    }
    if (command == "resume" && bare) {
        scene_.SetPaused(false);
        return true;
    }
    if (command == "state" && bare) return Print(SceneReport::State(scene_), error);
    if (command == "quit" && bare) {
        quit = true;
        return true;
    }
    // Reached by these four only when arguments followed them, as the bare forms have returned
    // above. Without this test they would be reported as unknown commands.
    if (command == "pause" || command == "resume" || command == "state" || command == "quit") {
        error = std::string(command) + " takes no arguments";
        return false;
    }
    error = "unknown command " + Quoted(command) +
            " (tick, wait, click, tap, key, hover, select, pause, resume, state, dump, screenshot, "
            "quit)";
    return false;
}

bool ScriptRunner::Tick(std::string_view args, std::string& error) {
    long long frames = 1;
    // A bare "tick" keeps the default of 1 frame, and 0 is accepted. The range test has to precede
    // the cast to unsigned, where -1 would become an enormous frame count.
    if (!args.empty() && (!ParseInt(args, frames) || frames < 0 || frames > kMaxTicks)) {
        error = "tick takes a whole number of frames from 0 to " + std::to_string(kMaxTicks);
        return false;
    }
    loop_.RunFrames(std::uint64_t(frames));
    return true;
}

bool ScriptRunner::Wait(std::string_view args, std::string& error) {
    double seconds = 0.0;
    // ParseNumber must come first: it rejects NaN, which would slip through both comparisons, and
    // also the empty text of a bare "wait".
    if (!ParseNumber(args, seconds) || seconds < 0.0 || seconds > kMaxWaitSeconds) {
        error = "wait takes a number of seconds from 0 to " + std::to_string(int(kMaxWaitSeconds));
        return false;
    }
    loop_.RunFor(seconds);
    return true;
}

// Checks run from missing path to wrong kind of node, so the message gives the first reason that
// applies. Whether the control is interactable is not tested: a disabled one is returned, and the
// scene decides what a press on it does.
eng::Node* ScriptRunner::ControlAt(std::string_view path, std::string& error) const {
    if (path.empty()) {
        error = "a node path is missing";
        return nullptr;
    }
    eng::Node* node = scene_.FindPath(path);
    if (!node) {
        error = "no node at " + Quoted(path);
        return nullptr;
    }
    if (!node->ActiveInHierarchy()) {
        error = "the node at " + Quoted(path) + " is inactive";
        return nullptr;
    }
    if (!node->GetComponent<eng::Control>()) {
        error = "the node at " + Quoted(path) + " is not a control";
        return nullptr;
    }
    return node;
}

// Both events are queued before the one frame runs, so a press and its release cost a single frame
// of game time.
void ScriptRunner::PressAndRelease(eng::Vec2 point) {
    eng::Input& input = scene_.GetInput();
    input.PushPointer({eng::PointerEvent::Type::down, point, 0});
    input.PushPointer({eng::PointerEvent::Type::up, point, 0});
    loop_.RunFrames(1);
}

bool ScriptRunner::Click(std::string_view path, std::string& error) {
    eng::Node* node = ControlAt(path, error);
    if (!node) return false;
    // Cells and bars take their places from their grid; the pointer must find them there.
    scene_.UpdateLayout();
    // The press goes to a point and not to the node itself. If something else covers the centre,
    // the command still succeeds although this control may never see the press.
    PressAndRelease(node->WorldRect().Center());
    return true;
}

bool ScriptRunner::Tap(std::string_view args, std::string& error) {
    std::string_view rest;
    const std::string_view xText = FirstWord(args, rest);
    double x = 0.0, y = 0.0;
    // With one number the rest is empty, and with three it is something like "200 5"; ParseNumber
    // refuses both, so exactly two are needed.
    if (!ParseNumber(xText, x) || !ParseNumber(rest, y)) {
        error = "tap takes two numbers, X and Y in canvas units";
        return false;
    }
    const eng::Vec2 canvas = scene_.CanvasSize();
    // The right and top edges are excluded: on a canvas 1920 wide, x may be 0 or 1919.5 but not
    // 1920.
    if (x < 0.0 || y < 0.0 || x >= canvas.x || y >= canvas.y) {
        error = "the point is outside the canvas of " + std::to_string(int(canvas.x)) + "x" +
                std::to_string(int(canvas.y));
        return false;
    }
    PressAndRelease({float(x), float(y)});
    return true;
}

bool ScriptRunner::Key(std::string_view name, std::string& error) {
    const NamedKey* named = KeyNamed(name);
    if (!named) {
        error = "unknown key " + Quoted(name) + " (" + KeyNames() + ")";
        return false;
    }
    // The full-screen shortcut takes the window's own way, as F11 in a window does.
    if (named->key)
        scene_.GetInput().PushKey(*named->key);
    else
        scene_.ToggleFullscreen();
    loop_.RunFrames(1);
    return true;
}

// Any active node can be hovered, not just a control, which is why the checks are made here and
// not by ControlAt.
bool ScriptRunner::Hover(std::string_view path, std::string& error) {
    eng::Vec2 point{-1.0e6f, -1.0e6f};  // no path: the mouse leaves the window
    if (!path.empty()) {
        const eng::Node* node = scene_.FindPath(path);
        if (!node) {
            error = "no node at " + Quoted(path);
            return false;
        }
        if (!node->ActiveInHierarchy()) {
            error = "the node at " + Quoted(path) + " is inactive";
            return false;
        }
        scene_.UpdateLayout();
        point = node->WorldRect().Center();
    }
    scene_.GetInput().PushPointer({eng::PointerEvent::Type::move, point, 0});
    loop_.RunFrames(1);
    return true;
}

bool ScriptRunner::Select(std::string_view args, std::string& error) {
    std::string_view path;
    const std::string_view indexText = LastWord(args, path);
    long long index = 0;
    if (path.empty() || !ParseInt(indexText, index)) {
        error = "select takes a drop-down path and an option index";
        return false;
    }
    eng::Node* node = ControlAt(path, error);
    if (!node) return false;
    auto* list = node->GetComponent<eng::Dropdown>();
    if (!list) {
        error = "the node at " + Quoted(path) + " is not a drop-down";
        return false;
    }
    // The count is made signed so that a negative index compares as negative. With 3 options, 0 to
    // 2 are accepted.
    const auto count = static_cast<long long>(list->Options().size());
    if (index < 0 || index >= count) {
        error = "option " + std::to_string(index) + " is out of range: the drop-down has " +
                std::to_string(count) + " options";
        return false;
    }
    // As a player: open the list, then press the item. A covered or disabled drop-down does not
    // open, and then nothing is chosen.
    scene_.UpdateLayout();
    PressAndRelease(node->WorldRect().Center());
    // Asked for only after the press has had its frame, because it is that press which opens the
    // list.
    eng::Node* opened = list->ListNode();
    if (!opened) return true;
    // The row is found by its node name, "Item 2" for index 2, so this depends on how the
    // drop-down names its rows. A full selection takes two frames, one for each press.
    eng::Node* item = opened->FindDescendant("Item " + std::to_string(index));
    if (item) PressAndRelease(item->WorldRect().Center());
    return true;
}

bool ScriptRunner::Dump(std::string_view path, std::string& error) {
    // Unlike click and hover, a dump accepts an inactive node; its "active" value tells the
    // reader.
    if (path.empty()) return Print(SceneReport::DumpScene(scene_), error);
    const eng::Node* node = scene_.FindPath(path);
    if (!node) {
        error = "no node at " + Quoted(path);
        return false;
    }
    return Print(SceneReport::Dump(*node), error);
}

bool ScriptRunner::Screenshot(std::string_view file, std::string& error) {
    if (file.empty()) {
        error = "screenshot takes a file name, for instance menu.png";
        return false;
    }
    std::string why;
    if (!eng::SaveScreenshot(scene_, std::string(file), &why)) {
        error = "cannot save the screenshot: " + why;
        return false;
    }
    return true;
}

bool ScriptRunner::Print(const nlohmann::ordered_json& json, std::string& error) {
    // A text that is not valid UTF-8 is shown with replacement marks rather than ending the run.
    out_ << json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n'
         << std::flush;
    // The flush above has already pushed the line out, so a closed output shows here, at the
    // command that met it, and not at a later one.
    if (out_) return true;
    error = "the answer cannot be written: the output is closed";
    return false;
}

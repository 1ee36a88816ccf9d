#pragma once
// The game's debug log: info, warning and error lines over spdlog.
//
// Lines are built by plain concatenation of their parts (texts, integers in decimal, booleans as
// True/False, floats in general form). A line whose level is off is never built: the level test
// comes first and costs one comparison.
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng::log {

enum class Level : int { info = 2, warn = 3, error = 4, off = 6 };

// Parses "info", "warn"/"warning", "error", "off"; false when the text names no level.
bool ParseLevel(std::string_view text, Level& out);
const char* LevelName(Level level);

// The lowest level that reaches any sink. Lines below it are skipped before formatting.
Level Threshold();
inline bool Enabled(Level level);

// One recorded line, as the capture sink keeps it.
struct Captured {
    Level level;
    std::string text;
};

// Names what the log shows of the program: the console's prefix ("NAME: warning: ...") and the
// log file ("NAME.log"). "app" until the program names itself.
void SetProgramName(std::string name);
// Sends lines to a rotating file in `dir` ("NAME.log", at `fileLevel`) and to stderr (at
// `consoleLevel`). Replaces any earlier set-up. Returns false with `error` set when the file
// cannot be opened or is refused (a symbolic link, a FIFO, anything but a regular file); the
// console sink is installed either way.
bool Configure(const std::filesystem::path& dir, Level fileLevel, Level consoleLevel,
               std::string* error = nullptr);
// The lowest level the console (stderr) shows; `off` when it shows nothing.
Level ConsoleLevel();
// Console only (or nothing at `off`): for tools and tests.
void ConfigureConsoleOnly(Level consoleLevel);
// Adds a sink that records every line at `level` or above in memory; for tests.
void StartCapture(Level level = Level::info);
std::vector<Captured> StopCapture();
const std::vector<Captured>& CapturedLines();
void ClearCapture();

// Makes every line written so far durable in the file sink. The frame loop and the simulator call
// it once per frame or turn; warnings and errors flush on their own.
void Flush();

// Writes an already built line. Control characters in it are written as escapes (see
// EscapeControls), so a value from outside (a path, a script line, an online parameter) can
// neither start a line of its own nor drive a terminal.
void WriteRaw(Level level, std::string_view text);

// Lines held back on one thread, to be written later, in an order the writer chooses: the
// simulator's threads hold each round's lines and the calling thread writes them in round order.
class HeldLines {
  public:
    void Add(Level level, std::string_view text);
    // Writes every held line through WriteRaw, in the order held, and empties the holder.
    void WriteOut();
    bool empty() const { return ends_.empty(); }
    void clear();

  private:
    std::string text_;  // the lines' texts one after another
    std::vector<std::pair<Level, std::size_t>> ends_;
};

// From now on the lines the calling thread writes go into `holder` (which must outlive the
// holding) instead of reaching any sink; nullptr ends the holding. Lines below the threshold are
// still skipped before they are built.
void HoldLinesOnThisThread(HeldLines* holder);

// `text` with every control character written as an escape: "\n", "\r", "\t", "\x1b" (C0 and
// DEL), "\u009b" (C1). Other bytes, UTF-8 included, are kept.
std::string EscapeControls(std::string_view text);
// The same for a text of several lines: its line breaks are kept, everything else is escaped.
std::string EscapeControlsInLines(std::string_view text);

namespace detail {
extern int gThreshold;
std::string& ScratchBuffer();
void AppendFloat(std::string& out, double value);

inline void Append(std::string& out, std::string_view text) {
    out.append(text);
}
inline void Append(std::string& out, const char* text) {
    out.append(text);
}
inline void Append(std::string& out, const std::string& text) {
    out.append(text);
}
inline void Append(std::string& out, char c) {
    out.push_back(c);
}
inline void Append(std::string& out, bool value) {
    out.append(value ? "True" : "False");
}
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) void Append(std::string& out, T value) {
    char buf[24];
    char* end = buf + sizeof buf;
    char* p = end;
    using U = std::make_unsigned_t<T>;
    U mag = value < 0 ? U(0) - U(value) : U(value);
    do {
        *--p = char('0' + mag % 10);
        mag /= 10;
    } while (mag != 0);
    if (value < 0) *--p = '-';
    out.append(p, std::size_t(end - p));
}
template <std::floating_point T>
void Append(std::string& out, T value) {
    AppendFloat(out, double(value));
}

template <class... Parts>
void Write(Level level, const Parts&... parts) {
    std::string& line = ScratchBuffer();
    line.clear();
    (Append(line, parts), ...);
    WriteRaw(level, line);
}
}  // namespace detail

inline bool Enabled(Level level) {
    return int(level) >= detail::gThreshold;
}

// Concatenates `parts` into one info line, only when info is on.
template <class... Parts>
void Info(const Parts&... parts) {
    if (Enabled(Level::info)) detail::Write(Level::info, parts...);
}
template <class... Parts>
void Warning(const Parts&... parts) {
    if (Enabled(Level::warn)) detail::Write(Level::warn, parts...);
}
template <class... Parts>
void Error(const Parts&... parts) {
    if (Enabled(Level::error)) detail::Write(Level::error, parts...);
}

// Builds the text of a line without writing it (for messages that also go elsewhere).
template <class... Parts>
std::string Concat(const Parts&... parts) {
    std::string out;
    (detail::Append(out, parts), ...);
    return out;
}

}  // namespace eng::log

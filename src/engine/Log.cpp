/*
 * Writes log lines through one spdlog logger that feeds up to three sinks: a rotating file, stderr
 * and an in-memory capture. Set-up calls replace or drop a sink in the shared State and end in
 * Rebuild, which also publishes the lowest sink level as the threshold tested before a line is
 * built. A built line reaches WriteRaw, which either stores it in the thread's holder or escapes
 * its control characters and logs it. Held lines pass through WriteRaw again when they are written
 * out.
 */
#include "engine/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <cstdio>
#include <mutex>

#include "engine/LogFileSink.h"

namespace eng::log {
namespace detail {
// Starts at warn, the level State gives its console, so a warning logged before any set-up passes
// the test and its write builds State.
int gThreshold = int(Level::warn);

std::string& ScratchBuffer() {
    // One buffer per thread, so threads building lines at the same time do not mix their parts,
    // and its capacity is reused from line to line.
    thread_local std::string buffer = [] {
        std::string s;
        s.reserve(256);
        return s;
    }();
    return buffer;
}

void AppendFloat(std::string& out, double value) {
    char buf[32];
    // %g keeps six significant digits: 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
    int n = std::snprintf(buf, sizeof buf, "%g", value);
    if (n > 0) out.append(buf, std::size_t(n));
}
}  // namespace detail

namespace {

constexpr std::size_t kFileBytes = 2 * 1024 * 1024;
constexpr std::size_t kRotatedFiles = 3;

// A C1 control character (U+0080 to U+009F) in UTF-8 starts at `i`: terminals act on these too.
bool IsC1At(std::string_view text, std::size_t i) {
    // The bytes c2 9b match (U+009B), while c2 a9 does not, being a printable character. The
    // length is tested before the second byte is read.
    return static_cast<unsigned char>(text[i]) == 0xc2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9f;
}

bool HasControls(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f || IsC1At(text, i)) return true;
    }
    return false;
}

spdlog::level::level_enum ToSpd(Level level) {
    switch (level) {
        case Level::info:
            return spdlog::level::info;
        case Level::warn:
            return spdlog::level::warn;
        case Level::error:
            return spdlog::level::err;
        case Level::off:
            return spdlog::level::off;
    }
    return spdlog::level::off;
}

Level FromSpd(spdlog::level::level_enum level) {
    // Level has nothing below info, so trace and debug count as info; a sink left at trace then
    // lowers the threshold to info.
    switch (level) {
        case spdlog::level::trace:
        case spdlog::level::debug:
        case spdlog::level::info:
            return Level::info;
        case spdlog::level::warn:
            return Level::warn;
        case spdlog::level::err:
        case spdlog::level::critical:
            return Level::error;
        default:
            return Level::off;
    }
}

// Keeps each line's level and exact text for tests.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<Captured> lines;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is the bare text without any pattern, copied because the message only views
        // it.
        lines.push_back({FromSpd(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

struct State {
    std::string program = "app";
    std::shared_ptr<spdlog::logger> logger = std::make_shared<spdlog::logger>("log");
    std::shared_ptr<spdlog::sinks::sink> file;
    std::shared_ptr<spdlog::sinks::sink> console;
    std::shared_ptr<CaptureSink> capture;
    Level consoleLevel = Level::warn;

    State() {
        // The logger itself lets every level through, so each sink's own level decides what it
        // shows.
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::warn);
        InstallConsole(Level::warn);
    }

    void InstallConsole(Level level) {
        consoleLevel = level;
        auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        // The name becomes part of the pattern, so a changed name needs a new sink.
        sink->set_pattern(program + ": %l: %v");
        sink->set_level(ToSpd(level));
        console = level == Level::off ? nullptr : sink;
        Rebuild();
    }

    void Rebuild() {
        auto& sinks = logger->sinks();
        sinks.clear();
        if (file) sinks.push_back(file);
        if (console) sinks.push_back(console);
        if (capture) sinks.push_back(capture);
        // With the file at info (2) and the console at warn (3) the threshold becomes 2; with no
        // sink it stays at off (6) and info, warning and error lines are all skipped.
        int lowest = int(Level::off);
        for (auto& s : sinks)
            lowest = std::min(lowest, int(FromSpd(s->level())));
        detail::gThreshold = lowest;
    }
};

State& S() {
    static State state;
    return state;
}

}  // namespace

bool ParseLevel(std::string_view text, Level& out) {
    if (text == "info")
        out = Level::info;
    else if (text == "warn" || text == "warning")
        out = Level::warn;
    else if (text == "error")
        out = Level::error;
    else if (text == "off")
        out = Level::off;
    else
        return false;
    return true;
}

const char* LevelName(Level level) {
    switch (level) {
        case Level::info:
            return "info";
        case Level::warn:
            return "warn";
        case Level::error:
            return "error";
        case Level::off:
            return "off";
    }
    return "off";
}

Level Threshold() {
    return Level(detail::gThreshold);
}

Level ConsoleLevel() {
    return S().consoleLevel;
}

void SetProgramName(std::string name) {
    State& s = S();
    s.program = std::move(name);
    // Only the console prefix changes here. A log file already open keeps its name until the next
    // Configure, so name the program first.
    s.InstallConsole(s.consoleLevel);
}

bool Configure(const std::filesystem::path& dir, Level fileLevel, Level consoleLevel,
               std::string* error) {
    State& s = S();
    s.file.reset();
    bool ok = true;
    if (fileLevel != Level::off) {
        std::string why;
        if (auto sink =
                LogFileSink::Open(dir / (s.program + ".log"), kFileBytes, kRotatedFiles, why)) {
            sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
            sink->set_level(ToSpd(fileLevel));
            s.file = sink;
        } else {
            ok = false;
            if (error) *error = EscapeControls(why);
        }
    }
    // Runs even when the file failed, so the console works either way. Its Rebuild takes an
    // earlier file sink out of the logger and puts the new one in.
    s.InstallConsole(consoleLevel);
    return ok;
}

void ConfigureConsoleOnly(Level consoleLevel) {
    State& s = S();
    s.file.reset();
    s.InstallConsole(consoleLevel);
}

void StartCapture(Level level) {
    State& s = S();
    s.capture = std::make_shared<CaptureSink>();
    s.capture->set_level(ToSpd(level));
    s.Rebuild();
}

std::vector<Captured> StopCapture() {
    State& s = S();
    std::vector<Captured> out;
    // The lines are moved out before the sink is dropped; without a running capture the result is
    // empty.
    if (s.capture) out = std::move(s.capture->lines);
    s.capture.reset();
    s.Rebuild();
    return out;
}

const std::vector<Captured>& CapturedLines() {
    static const std::vector<Captured> none;
    State& s = S();
    // The reference into a capture holds only until StopCapture or the next StartCapture.
    return s.capture ? s.capture->lines : none;
}

void ClearCapture() {
    State& s = S();
    if (s.capture) s.capture->lines.clear();
}

namespace {
thread_local HeldLines* tHolder = nullptr;
}  // namespace

void HeldLines::Add(Level level, std::string_view text) {
    // Texts lie end to end and only their end offsets are kept: "ab" then "cde" gives the ends 2
    // and 5, which WriteOut cuts back into [0, 2) and [2, 5).
    text_.append(text);
    ends_.emplace_back(level, text_.size());
}

void HeldLines::WriteOut() {
    std::size_t begin = 0;
    for (const auto& [level, end] : ends_) {
        // End this thread's holding before calling WriteOut, since WriteRaw would otherwise put
        // the lines into a holder instead of a sink.
        WriteRaw(level, std::string_view(text_).substr(begin, end - begin));
        begin = end;
    }
    clear();
}

void HeldLines::clear() {
    text_.clear();
    ends_.clear();
}

void HoldLinesOnThisThread(HeldLines* holder) {
    tHolder = holder;
}

void Flush() {
    // Held lines have reached no sink yet; whoever writes them out flushes.
    if (tHolder) return;
    S().logger->flush();
}

void WriteRaw(Level level, std::string_view text) {
    if (tHolder) {
        // Held as it is, unescaped; escaping happens when WriteOut sends the line through here
        // again.
        tHolder->Add(level, text);
        return;
    }
    // Most lines hold no control character and go out as they are.
    if (!HasControls(text)) {
        S().logger->log(ToSpd(level), spdlog::string_view_t(text.data(), text.size()));
        return;
    }
    const std::string escaped = EscapeControls(text);
    S().logger->log(ToSpd(level), spdlog::string_view_t(escaped.data(), escaped.size()));
}

std::string EscapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsC1At(text, i)) {
            const auto code = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            out += kHex[code >> 4];
            out += kHex[code & 15];
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            // The high then the low four bits pick the digits: 0x1b gives 1 and 11, written
            // "\x1b".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string EscapeControlsInLines(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    // The bound includes the size so that a text ending in a line break gets one last empty piece:
    // "a\n" yields "a", the break, then nothing, and stays "a\n".
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out += EscapeControls(text.substr(start, end - start));
        if (end == text.size()) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace eng::log

#pragma once
// Headless automation: runs the game on a virtual clock (60 frames a second) from a script of
// one command a line, so tests and tools can drive it exactly as a player would. Queries print
// one JSON object a line, flushed at once, so another program can drive the game through a pipe.
// The first command that cannot be carried out is reported with its line on the error stream
// and ends the run with exit code 3, changing nothing.
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/Geometry.h"
#include "engine/backend/headless/HeadlessLoop.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng

class ScriptRunner {
  public:
    static constexpr int kCannotCarryOut = 3;
    // Limits that keep a mistyped number from running for days.
    static constexpr long long kMaxTicks = 10'000'000;
    static constexpr double kMaxWaitSeconds = 100'000.0;
    // The longest line read (its newline aside); a longer one ends the run at once, unread.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    // How much of a refused over-long line its message quotes.
    static constexpr std::size_t kShownLineChars = 80;

    // `sourceName` names the script in messages ("-" reads as "stdin").
    ScriptRunner(eng::Scene& scene, std::ostream& out, std::ostream& err, std::string sourceName);

    // Runs commands until the end of `in` or `quit`: 0, or 3 at the first failing command, at a
    // line longer than kMaxLineBytes, or when an answer cannot be written (the output closed).
    int Run(std::istream& in);
    // Runs one line (comments and blank lines do nothing). False with `error` set when it cannot
    // be carried out; `quit` is set by the quit command.
    bool Execute(std::string_view line, bool& quit, std::string& error);

    // The start of `line`, quoted, with control characters escaped, in at most `maxChars`
    // characters between the quotes; "..." follows when some of it is left out.
    static std::string Excerpt(std::string_view line, std::size_t maxChars);

  private:
    // Reads one line of at most kMaxLineBytes into `line`; false at the end of `in`. `tooLong` is
    // set (and reading stops) when the line goes on past the limit.
    static bool ReadLine(std::istream& in, std::string& line, bool& tooLong);
    bool Tick(std::string_view args, std::string& error);
    bool Wait(std::string_view args, std::string& error);
    bool Click(std::string_view path, std::string& error);
    bool Tap(std::string_view args, std::string& error);
    bool Key(std::string_view name, std::string& error);
    bool Hover(std::string_view path, std::string& error);
    bool Select(std::string_view args, std::string& error);
    bool Dump(std::string_view path, std::string& error);
    bool Screenshot(std::string_view file, std::string& error);

    // The active control node at `path`, or null with `error` set.
    eng::Node* ControlAt(std::string_view path, std::string& error) const;
    // A press and release at `point` (canvas units), delivered in the next frame, which is run.
    void PressAndRelease(eng::Vec2 point);
    // Writes one answer line; false with `error` set when the output no longer takes it.
    bool Print(const nlohmann::ordered_json& json, std::string& error);

    eng::Scene& scene_;
    eng::HeadlessLoop loop_;
    std::ostream& out_;
    std::ostream& err_;
    std::string sourceName_;
};

#pragma once
// A progress line for long simulator runs, on a terminal only: rounds done, the rate and the time
// left, redrawn in place at most twice a second and cleared at the end. Given a stream that is no
// terminal, it writes nothing at all, so logs and pipes stay clean.
#include <chrono>
#include <iosfwd>
#include <string>

class SimProgress {
  public:
    using Clock = std::chrono::steady_clock;
    // How often the line is redrawn, and how long a run goes before it first shows.
    static constexpr std::chrono::milliseconds kInterval{500};

    // `total` rounds are to be played; `terminal` says whether `err` shows on a terminal.
    SimProgress(std::ostream& err, bool terminal, long long total, Clock::time_point start);

    // Notes that `done` rounds are played at `now`; redraws the line when it is due.
    void Update(long long done, Clock::time_point now);
    // Clears the line, if one was drawn.
    void Finish();

    // The line's text for `done` of `total` rounds after `elapsed`, for instance
    // "kinrow sim: 120000 of 1000000 rounds, 40000 rounds/s, 22 s left".
    static std::string Line(long long done, long long total, Clock::duration elapsed);

  private:
    std::ostream& err_;
    bool terminal_;
    long long total_;
    Clock::time_point start_;
    Clock::time_point nextDraw_;
    std::size_t drawnChars_ = 0;
};

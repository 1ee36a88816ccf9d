/*
 * Keeps one line current by returning to its start and writing over it, without a newline. Update
 * draws when the next due time has come and remembers the width on screen, which Finish needs to
 * blank it.
 */
#include "app/SimProgress.h"

#include <cmath>
#include <ostream>

namespace {

// "7 s", "3 min 20 s", "2 h 05 min".
std::string Duration(double seconds) {
    // Rounding comes before the unit is chosen, so 59.6 becomes "1 min 0 s" and not "60 s".
    const long long whole = std::llround(seconds);
    if (whole < 60) return std::to_string(whole) + " s";
    if (whole < 3600)
        return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
    const long long minutes = (whole / 60) % 60;
    return std::to_string(whole / 3600) + " h " + (minutes < 10 ? "0" : "") +
           std::to_string(minutes) + " min";
}

}  // namespace

SimProgress::SimProgress(std::ostream& err, bool terminal, long long total, Clock::time_point start)
    : err_(err), terminal_(terminal), total_(total), start_(start), nextDraw_(start + kInterval) {}

std::string SimProgress::Line(long long done, long long total, Clock::duration elapsed) {
    const double seconds = std::chrono::duration<double>(elapsed).count();
    const double rate = seconds > 0.0 ? double(done) / seconds : 0.0;
    std::string line = "kinrow sim: " + std::to_string(done) + " of " + std::to_string(total) +
                       " rounds, " + std::to_string(std::llround(rate)) + " rounds/s";
    // Without a rate there is no estimate, which also avoids dividing by zero.
    if (rate > 0.0) line += ", " + Duration(double(total - done) / rate) + " left";
    return line;
}

void SimProgress::Update(long long done, Clock::time_point now) {
    if (!terminal_ || now < nextDraw_) return;
    // Counted from `now`, so a late call causes one redraw and no burst to catch up.
    nextDraw_ = now + kInterval;
    const std::string line = Line(done, total_, now - start_);
    // Spaces cover what is left of a longer line drawn before.
    const std::size_t pad = drawnChars_ > line.size() ? drawnChars_ - line.size() : 0;
    err_ << '\r' << line << std::string(pad, ' ') << std::flush;
    // The padding counts too: 70 characters followed by 66 gives a pad of 4 and leaves 70.
    drawnChars_ = line.size() + pad;
}

void SimProgress::Finish() {
    if (drawnChars_ == 0) return;
    err_ << '\r' << std::string(drawnChars_, ' ') << '\r' << std::flush;
    drawnChars_ = 0;
}

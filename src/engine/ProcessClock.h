#pragma once
// How long this process has been running, counted from when the operating system started it
// (so a start-up figure includes loading the program and its libraries).
namespace eng {

struct ProcessClock {
    // Milliseconds since the operating system started this process; since this program's code
    // first ran where the system does not say.
    static double MillisecondsSinceStart();
};

}  // namespace eng

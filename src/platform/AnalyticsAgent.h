#pragma once
// The game analytics agent as a local service: it keeps no network connection, it writes each
// notice to the debug log and counts it, so a run (or a test) can tell exactly what was sent.
class DesktopActivity;

class AnalyticsAgent {
  public:
    struct Counts {
        int starts = 0;
        int debugSwitches = 0;
        int pauses = 0;
        int resumes = 0;
    };

    // Starts the agent for `activity`.
    void init(const DesktopActivity& activity);
    void setDebugMode(bool on);
    // The application went to the background.
    void onPause(const DesktopActivity& activity);
    // The application came back to the foreground.
    void onResume(const DesktopActivity& activity);

    const Counts& GetCounts() const { return counts_; }

  private:
    Counts counts_;
};

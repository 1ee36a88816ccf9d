#pragma once
// Reads the desktop's appearance from the settings portal (org.freedesktop.portal.Settings,
// namespace org.freedesktop.appearance: color-scheme, contrast, reduced-motion) on the session
// bus, through sd-bus, on a thread of its own: once at start, then at every SettingChanged. The
// frame thread never waits on the bus; it may wait a few milliseconds for the first reading.
// Internal to the portal backend.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Appearance.h"

namespace eng::portal {

class PortalSettings {
  public:
    // What the portal says now. `problem` tells why a setting is left at its default (no bus, no
    // portal, no answer, an odd value); empty when the portal gave every value it has.
    struct Reading {
        Appearance::Settings settings;
        std::string problem;
        bool change = false;  // a SettingChanged, not the reading at start
    };
    // Called on the reader's thread with the first reading and with every change after it.
    using Sink = std::function<void(const Reading&)>;

    // How long the portal may take to answer a read before its settings are given up on.
    static constexpr std::chrono::seconds kAnswerTimeout{3};

    explicit PortalSettings(Sink sink);
    // Stops the thread at once, whatever the bus is doing.
    ~PortalSettings();
    PortalSettings(const PortalSettings&) = delete;
    PortalSettings& operator=(const PortalSettings&) = delete;

    // Starts the reader thread: it connects, subscribes to changes and reads the settings.
    void Start();
    // Waits at most `timeout` for the first reading; true when it has been handed to the sink.
    bool WaitForFirst(std::chrono::microseconds timeout);

  private:
    struct Bus;
    void Run();
    void MarkFirstDone();

    Sink sink_;
    std::thread thread_;
    int stopFd_ = -1;
    std::mutex mutex_;
    std::condition_variable firstDone_;
    bool first_ = false;
};

}  // namespace eng::portal

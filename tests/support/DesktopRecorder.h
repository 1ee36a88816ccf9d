#pragma once
// What the game asked of the sound output and of the desktop, recorded for tests: the clips it
// asked to play, how often it asked to move to the background, and the links it offered. The
// shipped game keeps no such record; a test program installs this one on first use.
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Platform.h"

namespace test {

class DesktopRecorder {
  public:
    // The recorder of this test program, installed as the audio and platform observer.
    static DesktopRecorder& Get() {
        static DesktopRecorder* recorder = [] {
            auto* r = new DesktopRecorder;
            eng::Audio::SetPlayObserver([r](const std::string& clip) { r->clips.push_back(clip); });
            eng::Platform::SetObserver({[r] { ++r->backgroundRequests; },
                                        [r](const std::vector<std::string>& urls) {
                                            r->lastOfferedUrl =
                                                urls.empty() ? std::string{} : urls.front();
                                        }});
            return r;
        }();
        return *recorder;
    }

    void Clear() {
        clips.clear();
        backgroundRequests = 0;
        lastOfferedUrl.clear();
    }

    // Every clip asked to play since the last Clear, in order.
    std::vector<std::string> clips;
    int backgroundRequests = 0;
    // The first link of the latest offer.
    std::string lastOfferedUrl;
};

// The clips asked to play since the last ClearRecordedPlays (installs the recorder).
inline const std::vector<std::string>& RecordedPlays() {
    return DesktopRecorder::Get().clips;
}
inline void ClearRecorded() {
    DesktopRecorder::Get().Clear();
}

}  // namespace test

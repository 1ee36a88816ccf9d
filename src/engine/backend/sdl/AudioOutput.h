#pragma once
// One SDL sound output and the mixer that feeds it. SDL's thread for an open output wakes once
// a buffer, so the buffer's length sets both how often the game wakes while it sounds and how
// soon a sound asked for starts: music takes a long buffer, effects a short one. An output is
// closed on a thread of its own, since SDL waits for the buffer being played to end first (up
// to the whole buffer) and the frame loop should not. Internal to the SDL backend.
#include <SDL.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/SoundMixer.h"

namespace eng::sdl {

class AudioOutput {
  public:
    // An output whose buffers hold `frames` frames; `onEnded` is called on the output's thread
    // whenever a voice has ended.
    AudioOutput(int frames, std::function<void()> onEnded);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the output and starts it (true at once when open); false with SDL's reason.
    bool Open(std::string* error);
    // Closes the output; whatever it carried stops.
    void Close();
    // Closes the output and waits until SDL has let it go.
    void Shutdown();
    // Waits until every closing device of this output is let go by SDL (a driver that takes one
    // output at a time refuses a new one until then).
    void JoinCloser();
    bool IsOpen() const { return device_ != 0; }
    int BufferFrames() const { return frames_; }

    // Runs `use` on the mixer, under the lock the output's thread mixes under.
    template <class Use>
    auto WithMixer(Use&& use) {
        std::lock_guard<std::mutex> lock(mixing_);
        return use(mixer_);
    }
    template <class Use>
    auto WithMixer(Use&& use) const {
        std::lock_guard<std::mutex> lock(mixing_);
        return use(mixer_);
    }

  private:
    static void Fill(void* self, Uint8* stream, int length);

    int frames_;
    std::function<void()> onEnded_;
    SDL_AudioDeviceID device_ = 0;
    mutable std::mutex mixing_;
    bool live_ = false;  // false from Close on: a closing output's last buffers are silent
    SoundMixer mixer_;
    // Devices being closed: a new one may open meanwhile (where the driver allows), so turning
    // the music off and on again at once does not wait for the old device to go.
    struct Closer {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Closer> closers_;
};

}  // namespace eng::sdl

#pragma once
// Keeps trying, in the background of the frame loop, what the preference store could not do for
// another program's lock (reading the records at start, a save): a few times a second while the
// store needs it, never waiting, so no frame is held up and a loop that sleeps still wakes for
// it. Nothing runs while the store needs nothing.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace eng {

class PreferenceRetry : public Component {
  public:
    static constexpr double kIntervalSeconds = 0.25;

  protected:
    void OnStart() override { Watch(); }
    void OnTick() override { Watch(); }
    // Deactivation ended the retries; the next tick starts them again if needed.
    void OnDisable() override { retries_ = {}; }

  private:
    // Starts the retries when the store needs them and none run.
    void Watch();
    Routine Retries();

    RoutineId retries_;
};

}  // namespace eng

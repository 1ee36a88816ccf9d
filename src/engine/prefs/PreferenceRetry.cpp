/*
 * Waits an interval, retries, and repeats until the store needs nothing, then clears the routine's
 * id so that Watch can start it anew.
 */
#include "engine/prefs/PreferenceRetry.h"

#include "engine/prefs/PreferenceStore.h"

namespace eng {

void PreferenceRetry::Watch() {
    if (!retries_ && PreferenceStore::Current().NeedsRetry()) retries_ = StartRoutine(Retries());
}

Routine PreferenceRetry::Retries() {
    while (PreferenceStore::Current().NeedsRetry()) {
        co_await WaitSeconds{kIntervalSeconds};
        PreferenceStore::Current().Retry();
    }
    retries_ = {};
}

}  // namespace eng

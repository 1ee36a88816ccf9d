/*
 * Combines each desktop reading with the overrides and hands the result to the shared Appearance:
 * UseOverridesOnly sets it directly, while StartDesktop has readings posted from the portal's
 * thread through OnReading. WaitForDesktop is useful only after StartDesktop.
 */
#include "app/AppearanceFeed.h"

#include "engine/Log.h"
#include "engine/backend/portal/PortalSettings.h"

AppearanceFeed::AppearanceFeed(eng::Appearance& appearance, eng::AppearanceOverrides overrides)
    : appearance_(appearance), overrides_(std::move(overrides)) {
    for (const std::string& problem : overrides_.problems)
        eng::log::Warning(problem);
}

// Defined here because the header only forward-declares PortalSettings, and unique_ptr needs the
// complete type to delete it.
AppearanceFeed::~AppearanceFeed() = default;

void AppearanceFeed::UseOverridesOnly() {
    const eng::Appearance::Settings settings = overrides_.Apply({});
    if (overrides_.DecidesAny())
        eng::log::Info("Appearance: ", eng::Appearance::Describe(settings), " (",
                       overrides_.Describe(), ")");
    appearance_.Set(settings);
}

void AppearanceFeed::StartDesktop() {
    if (overrides_.DecidesAll()) {
        UseOverridesOnly();
        return;
    }
    portal_ = std::make_unique<eng::portal::PortalSettings>(
        [this](const eng::portal::PortalSettings::Reading& reading) {
            OnReading(reading.settings, reading.problem, reading.change);
        });
    portal_->Start();
}

// There is no portal when the overrides decide everything, and then nothing to wait for.
void AppearanceFeed::WaitForDesktop(std::chrono::microseconds budget) {
    if (portal_) portal_->WaitForFirst(budget);
}

std::string AppearanceFeed::Source(const std::string& problem) const {
    std::string source = problem.empty() ? "the settings portal" : problem;
    if (overrides_.DecidesAny()) source += "; " + overrides_.Describe();
    return source;
}

void AppearanceFeed::OnReading(const eng::Appearance::Settings& desktop, const std::string& problem,
                               bool change) {
    // On the portal's thread: the line is logged, and the look taken, by the next frame.
    const eng::Appearance::Settings settings = overrides_.Apply(desktop);
    // Held through Post, so that lastPosted_ and the order of posts agree.
    std::lock_guard lock(mutex_);
    // A desktop change hidden by an override leaves the settings equal and is dropped; a first
    // reading or one with a problem still goes out.
    if (change && settings == lastPosted_ && problem.empty()) return;
    lastPosted_ = settings;
    appearance_.Post(settings, std::string(change ? "Appearance changed: " : "Appearance: ") +
                                   eng::Appearance::Describe(settings) + " (" + Source(problem) +
                                   ")");
}

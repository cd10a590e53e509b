/*
 * Reports a race's frame rates to analytics when the race ends. Start() fills in the references
 * that were not set, resets the frame statistics and listens for the controller's end-of-race
 * action. OnEndRace() then turns the average and low frame times into rounded rates, and
 * OnDestroy() takes the listener off again.
 */
#include "race/FramerateTracker.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "race/RaceAnalytics.h"

namespace Orrindale::Kestova {

void FramerateTracker::CheckDependencies() {
    IsAssigned(Controller, "Controller");
    IsAssigned(Fps, "Fps");
    IsAssigned(Analytics, "Analytics");
}

int FramerateTracker::RoundedRate(float seconds) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return 0;
    const double rate = 1.0 / static_cast<double>(seconds);
    // Nearest multiple of 5, halves to the even multiple (the default rounding mode).
    const double fives = std::nearbyint(rate / 5.0);
    // A frame of 0.03 s is 33.3 a second, or 6.67 fives; that rounds to 7 and gives 35.
    const double rounded = fives * 5.0;
    // A tiny duration gives a rate beyond int, where the cast would be undefined.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

void FramerateTracker::Start() {
    if (!Fps) Fps = engine::Ref<Framerate>(Framerate::GetInstance());
    if (Fps) Fps->Reset();
    if (!Controller) Controller = engine::Ref<::GameController>(::GameController::Instance());
    if (Controller) Controller->m_OnEndRaceAction.AddListener(this, &FramerateTracker::OnEndRace);
}

void FramerateTracker::OnDestroy() {
    if (Controller) Controller->m_OnEndRaceAction.RemoveListener(this, &FramerateTracker::OnEndRace);
}

void FramerateTracker::OnEndRace() {
    if (!Fps) return;
    const engine::Scene* scene = engine::Engine::Current().activeScene();
    const platform::AnalyticsParameters parameters = {
        {"Name", scene ? scene->name() : std::string()},
        {"Total", std::to_string(RoundedRate(Fps->Average))},
        {"Low1P", std::to_string(RoundedRate(Fps->LowOnePercent))},
        {"Low01P", std::to_string(RoundedRate(Fps->LowZeroOnePercent))},
    };
    // Through the race's analytics, so that a race's report lists it with the rest.
    if (Analytics != nullptr)
        Analytics->LogEvent(kEvent, parameters);
    else
        RaceAnalytics::Event(kEvent, parameters);
}

}  // namespace Orrindale::Kestova

#pragma once
// Start-up step: waits, frame by frame, until the analytics service is ready, but no longer than
// TimeoutSeconds of run time: a service that never answers would otherwise hold the start-up for
// ever. After the time-out a warning says so; the service stays not ready and events still go
// out to it.
#include "core/IntroPart.h"
#include "engine/core/Ref.h"
#include "services/Analytics.h"

namespace Orrindale::Kestova {

class AnalyticsPart : public IntroPart {
    ENGINE_COMPONENT(AnalyticsPart)
public:
    static constexpr float kTimeoutSeconds = 3.0f;

    engine::Routine Execute() override;
    void CheckDependencies() override;

    engine::Ref<Services::Analytics> Analytics;  // the game's instance when not set
    float TimeoutSeconds = kTimeoutSeconds;
    bool TimedOut = false;
};

}  // namespace Orrindale::Kestova

#pragma once
// The race's frame-rate event: when the race scene starts the frame statistics start afresh, and
// at the end of the race "Framerate" goes out with the scene's name and the mean, 1 % low and
// 0.1 % low frame rates, each to the nearest 5 (halves to even).
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "platform/IAnalytics.h"
#include "race/GameController.h"
#include "ui/base/Framerate.h"

namespace Orrindale::Kestova {

class FramerateTracker : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(FramerateTracker)
public:
    static constexpr const char* kEvent = "Framerate";

    void CheckDependencies() override;
    void Start() override;
    void OnDestroy() override;

    // Frames a second for a frame of `seconds`, to the nearest multiple of 5, halves to even; 0
    // for a duration that is not a positive number.
    static int RoundedRate(float seconds);

    engine::Ref<::GameController> Controller;   // the race's when not set
    engine::Ref<Framerate> Fps;                 // the game's when not set
    platform::IAnalytics* Analytics = nullptr;  // the race's analytics when not set

private:
    void OnEndRace();
};

}  // namespace Orrindale::Kestova

#pragma once
// The development overlay of frame rates: the last frame's time and rate, and the mean, 1 % low
// and 0.1 % low rates, refreshed RefreshRate times a second of unscaled time. A shipped build
// removes it as soon as it is made (unless ShowInAnyBuild is set with the scene's data).
#include "core/Singleton.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "ui/base/Framerate.h"

namespace Orrindale::Kestova {

class FramerateDisplay : public Orrindale::Singleton<FramerateDisplay> {
    ENGINE_COMPONENT(FramerateDisplay)
public:
    void Awake() override;
    void Update() override;

    engine::Ref<engine::Text> Display;
    engine::Ref<engine::Text> Average;
    engine::Ref<engine::Text> LowOnePercent;
    engine::Ref<engine::Text> LowZeroOnePercent;
    engine::Ref<Framerate> Fps;  // the game's when not set
    float RefreshRate = 4.0f;    // refreshes a second
    float TimePassed = 0.0f;
    float TimeToRefresh = 0.25f;
    bool ShowInAnyBuild = false;

    // The texts now, from the statistics.
    void Refresh();
};

}  // namespace Orrindale::Kestova

#pragma once
// A cheap shadow (a dark blob under a car) that stands in for the engine's shadows: its object is
// shown exactly when the engine draws no real shadows at the current quality and the race asks for
// shadows (RaceLink::Shadows). Checked when created and on every quality change, also while hidden,
// until destroyed.
#include "engine/core/Component.h"

class HideObjectIfShadowsEnabled : public engine::Component {
    ENGINE_COMPONENT(HideObjectIfShadowsEnabled)
public:
    void Apply();

protected:
    void Awake() override;
    void OnDestroy() override;
};

#pragma once
// Times the frame's fixed steps (the behaviours' physics-step hooks and the physics world) on the
// wall clock, for the driver's overlay: from before the first step to after the last. Reads no
// clock unless it is running.
#include "engine/core/System.h"

class DriverStepClock : public engine::System {
public:
    bool running = false;

    // Milliseconds of the last frame's fixed steps, and how many there were.
    double lastStepsMs() const { return lastMs_; }
    int lastStepCount() const { return lastCount_; }

    void BeforeFixedSteps() override;
    void FixedDeliver() override;
    void AfterFixedSteps(float alpha) override;

private:
    double start_ = 0.0;
    int count_ = 0;
    double lastMs_ = 0.0;
    int lastCount_ = 0;
};

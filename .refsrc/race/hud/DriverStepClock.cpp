/*
 * Measures the wall time from before a frame's fixed steps to after them and counts the steps
 * delivered between; both results are replaced together at the end.
 */
#include "race/hud/DriverStepClock.h"

#include <chrono>

namespace {
double Now() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void DriverStepClock::BeforeFixedSteps() {
    if (!running) return;
    start_ = Now();
    count_ = 0;
}

void DriverStepClock::FixedDeliver() {
    if (running) ++count_;
}

void DriverStepClock::AfterFixedSteps(float) {
    if (!running) return;
    lastMs_ = Now() - start_;
    lastCount_ = count_;
}

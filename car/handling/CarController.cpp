/*
 * Caches drivetrain figures on Awake and turns driver input into steering angle, acceleration and
 * brake torques. Awake derives the cached torque and gear ratios from the process-wide race car
 * id, so a later SetRaceCarId leaves them unchanged, while the header's accessors follow it at
 * once.
 */
#include "car/handling/CarController.h"

#include <cmath>

#include "core/balance/B.h"
#include "engine/core/Time.h"

namespace {
int g_raceCarId = 0;
}  // namespace

int CarController::RaceCarId() {
    return g_raceCarId;
}
void CarController::SetRaceCarId(int id) {
    g_raceCarId = id;
}

int CarController::CarDirection() const {
    if (CurrentSpeed < 1.0f) return 0;
    // Exactly 90 degrees either way counts as backwards; 100 degrees at 5 m/s gives -1.
    return VelocityAngle > -90.0f && VelocityAngle < 90.0f ? 1 : -1;
}

void CarController::Awake() {
    // The leading :: is needed because the member of the same name hides the free function.
    FirstDriveWheel = ::FirstDriveWheel(CarConfig.DriveType);
    LastDriveWheel = ::LastDriveWheel(CarConfig.DriveType);
    MaxMotorTorque = CarConfig.MotorTorquePerDrivenWheel(CarId());
    AllGearsRatio = CarConfig.AllGearsRatio(CarId());
    if (!RegimeSettings)
        if (GameBalance::GameSettings* game = B::GameSettings()) RegimeSettings = game->DriftRegimeSettings();
    ResetDurability();
}

const GameBalance::RegimeSettings& CarController::Regime() const {
    static const GameBalance::RegimeSettings defaults;
    return RegimeSettings ? *RegimeSettings : defaults;
}

void CarController::ResetDurability() {
    CurrentDurability = MaxDurability();
}

void CarController::RaiseRouteFinished() {
    const auto callbacks = RouteFinishAction;  // a callback may unsubscribe
    for (const auto& callback : callbacks) callback();
}

void CarController::UpdateControls(float horizontal, float vertical, bool brake, bool handbrake) {
    const float target = MaxSteerAngle() * horizontal;
    const float step = engine::Time::deltaTime() * SteerAngleChangeSpeed();
    // Limits the turn per call: from 10 degrees with target 15 and step 2, the angle goes 12, 14,
    // then exactly 15 without overshooting.
    if (std::fabs(target - CurrentSteerAngle) > step)
        CurrentSteerAngle += target > CurrentSteerAngle ? step : -step;
    else
        CurrentSteerAngle = target;
    CurrentAcceleration = vertical;
    CurrentBrake = brake ? MaxBrakeTorque() : 0.0f;
    CurrentHandbrake = handbrake ? MaxHandbrakeTorque() : 0.0f;
}

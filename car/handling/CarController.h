#pragma once
// The drivable car: one component on every car, the player's and the traffic's. It takes the
// driver's four inputs, and holds the effective engine, gearbox, brake and durability values that
// its configuration and the race car's upgrades give. The physics step (wheels, engine, gearbox,
// assists) lives on top of the wheel collider.
#include <functional>
#include <vector>

#include "car/definition/CarConfig.h"
#include "core/balance/RegimeSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CarController : public engine::Component {
    ENGINE_COMPONENT(CarController)
public:
    ::CarConfig CarConfig;

    // Every car on the road applies the upgrades of the car chosen for the race; the race sets its
    // id before the cars are created.
    static int RaceCarId();
    static void SetRaceCarId(int id);

    // The handling assists: the drift regime of the balance settings unless the car was given one.
    engine::Ref<GameBalance::RegimeSettings> RegimeSettings;

    // ---- Run-time state ----
    float MaxMotorTorque = 0.0f;  // per driven wheel
    std::vector<float> AllGearsRatio;
    int FirstDriveWheel = 0;
    int LastDriveWheel = 0;
    float CurrentDurability = 0.0f;
    float CurrentSpeed = 0.0f;       // metres per second
    float CurrentSteerAngle = 0.0f;  // degrees, positive to the right
    float CurrentAcceleration = 0.0f;
    float CurrentBrake = 0.0f;
    float CurrentHandbrake = 0.0f;
    float VelocityAngle = 0.0f;  // degrees from the car's heading to its velocity, positive to the right
    int CurrentGear = 0;         // -1 reverse, 0 neutral, 1 and up forward
    float EngineRPM = 0.0f;

    // Raised by the route progress when the car crosses the finish.
    std::vector<std::function<void()>> RouteFinishAction;
    void RaiseRouteFinished();

    // ---- Effective values ----
    int CarId() const { return RaceCarId(); }
    float MaxSteerAngle() const { return CarConfig.EffectiveMaxSteerAngle(CarId()); }
    float MainRatio() const { return CarConfig.EffectiveMainRatio(CarId()); }
    float MaxBrakeTorque() const { return CarConfig.EffectiveMaxBrakeTorque(CarId()); }
    float MaxDurability() const { return CarConfig.EffectiveMaxDurability(CarId()); }
    float MaxHandbrakeTorque() const { return CarConfig.MaxHandbrakeTorque; }
    float SteerAngleChangeSpeed() const { return Regime().SteerAngleChangeSpeed(); }
    float SpeedInHour() const { return CurrentSpeed * 3.6f; }
    int CurrentGearIndex() const { return CurrentGear + 1; }
    // 0 standing (below 1 m/s), 1 forwards, -1 backwards.
    int CarDirection() const;

    void Awake() override;
    virtual void ResetDurability();

    // Once per frame from the input component.
    void UpdateControls(float horizontal, float vertical, bool brake, bool handbrake);

private:
    // The regime's values, or a new regime's defaults when the balance settings are missing (their
    // loader has reported that).
    const GameBalance::RegimeSettings& Regime() const;
};

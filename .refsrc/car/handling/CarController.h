#pragma once
// The drivable car: one component on every car, the player's and the traffic's, on the rigid body
// that carries the four wheel colliders.
//
//   * UpdateControls (once per frame, from the input component or a driver) turns the four
//     driver inputs into a steering angle and brake torques;
//   * FixedUpdate (once per physics step, before the world steps) measures speed and slide angle,
//     applies the steering help and the yaw-rate help, runs the engine, motor torque and
//     automatic gearbox, the brakes, reads the wheel slips and slows the car on braking ground;
//   * Update (once per frame) moves the wheel models and makes smoke and skid trails through the
//     scene's effects controller (CarEffects);
//   * every new contact runs CollisionAction.
//
// Speeds are metres per second (SpeedInHour is km/h); angles are degrees, positive to the right.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "car/definition/CarConfig.h"
#include "car/handling/CarPose.h"
#include "car/handling/Wheel.h"
#include "car/handling/WheelParticles.h"
#include "core/balance/C.h"
#include "core/balance/RegimeSettings.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"

namespace engine {
class Material;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class Rigidbody;
}  // namespace engine

class RouteProgress;

class CarController : public engine::Component {
    ENGINE_COMPONENT(CarController)
public:
    static constexpr const char* MAT_PARAM_GLOW = "_Glow";
    static constexpr int kWheelCount = 4;

    // ---- Set up by the car builder (the editor's fields) ----
    Wheel FrontLeftWheel;
    Wheel FrontRightWheel;
    Wheel RearLeftWheel;
    Wheel RearRightWheel;
    engine::Ref<engine::GameObject> COM;  // its local position becomes the centre of mass
    std::vector<engine::Ref<engine::ParticleSystem>> BackFireParticles;
    engine::Bounds BaseBounds;               // local box of the body
    engine::Ref<engine::Renderer> BaseView;  // the body, to test visibility
    engine::Ref<engine::Renderer> RearLights;
    // Paint and part slots for visual tuning.
    std::vector<engine::Ref<engine::Renderer>> SetColorMeshes;
    std::vector<engine::Ref<engine::MeshFilter>> WheelsMeshes;
    engine::Ref<engine::MeshRenderer> WingRenderer;
    engine::Ref<engine::MeshFilter> WingFilter;
    engine::Ref<engine::Renderer> WingColor;
    ::CarConfig CarConfig;
    engine::Ref<WheelParticles> ParticlesQuality;

    // ---- Run-time state ----
    float MaxMotorTorque = 0.0f;  // per driven wheel
    // The handling assists: the drift regime of the balance settings unless the car was given one.
    engine::Ref<GameBalance::RegimeSettings> RegimeSettings;
    std::string PlayerName;
    std::array<Wheel, kWheelCount> Wheels;  // front left, front right, rear left, rear right
    engine::CallbackList<CarController&, const engine::Collision&> CollisionAction;
    engine::CallbackList<> BackFireAction;
    CarPose StartPosition;
    float CurrentDurability = 0.0f;
    std::vector<float> AllGearsRatio;  // reverse, neutral, then the forward gears, × final drive
    engine::Material* RearLightsMaterial = nullptr;
    float CurrentMaxSlip = 0.0f;
    int CurrentMaxSlipWheelIndex = 0;
    float CurrentSpeed = 0.0f;       // metres per second
    float CurrentSteerAngle = 0.0f;  // degrees, positive to the right
    float CurrentAcceleration = 0.0f;
    float CurrentBrake = 0.0f;
    float CurrentHandbrake = 0.0f;
    int FirstDriveWheel = 0;
    int LastDriveWheel = 0;
    float VelocityAngle = 0.0f;  // degrees from the car's heading to its velocity, positive to the right
    int CurrentGear = 0;         // -1 reverse, 0 neutral, 1 and up forward
    float EngineRPM = 0.0f;

    // Raised by the route progress when the car crosses the finish.
    std::vector<std::function<void()>> RouteFinishAction;
    void RaiseRouteFinished();

    // Every car on the road applies the upgrades of the car chosen for the race (RaceLink), so the
    // race is provided before the cars are created.
    static int RaceCarId();
    // Whether the race has started (the countdown is over); with no race every car counts as started.
    static bool RaceIsStarted();

    // ---- Effective values and constants ----
    int CarId() const { return RaceCarId(); }
    float MaxSteerAngle() const { return CarConfig.EffectiveMaxSteerAngle(CarId()); }
    float MainRatio() const { return CarConfig.EffectiveMainRatio(CarId()); }
    float MaxBrakeTorque() const { return CarConfig.EffectiveMaxBrakeTorque(CarId()); }
    float MaxDurability() const { return CarConfig.EffectiveMaxDurability(CarId()); }
    float MaxHandbrakeTorque() const { return CarConfig.MaxHandbrakeTorque; }
    bool AutomaticGearBox() const { return CarConfig.AutomaticGearBox; }
    float GetMaxRPM() const { return CarConfig.MaxRPM; }
    float GetMinRPM() const { return CarConfig.MinRPM; }
    float CutOffRPM() const { return CarConfig.CutOffRPM; }
    float CutOffOffsetRPM() const { return CarConfig.CutOffOffsetRPM; }
    float ProbabilityBackfire() const { return CarConfig.ProbabilityBackfire; }
    float RpmToNextGear() const { return CarConfig.RpmToNextGear; }
    float RpmToPrevGear() const { return CarConfig.RpmToPrevGear; }
    float MaxForwardSlipToBlockChangeGear() const { return CarConfig.MaxForwardSlipToBlockChangeGear; }
    float RpmEngineToRpmWheelsLerpSpeed() const { return CarConfig.RpmEngineToRpmWheelsLerpSpeed; }
    float TargetSpeedIfBrakingGround() const { return CarConfig.TargetSpeedIfBrakingGround; }
    float BrakingSpeedOneWheelTime() const { return CarConfig.BrakingSpeedOneWheelTime; }
    float SteerAngleChangeSpeed() const { return Regime().SteerAngleChangeSpeed(); }
    float MinSpeedForSteerHelp() const { return Regime().MinSpeedForSteerHelp(); }
    float HelpSteerPower() const { return Regime().HelpSteerPower(); }
    float AngularVelocityHelpPower() const { return Regime().AngularVelocityHelpPower(); }
    float MaxAngularVelocityHelpAngle() const { return Regime().MaxAngularVelocityHelpAngle(); }
    float AngularVelucityInMaxAngle() const { return Regime().AngularVelucityInMaxAngle(); }
    float AngularVelucityInMinAngle() const { return Regime().AngularVelucityInMinAngle(); }
    float Mass() const;
    bool CarIsVisible() const;
    float SpeedInHour() const { return CurrentSpeed * C::KPHMult; }
    int CurrentGearIndex() const { return CurrentGear + 1; }
    // 0 standing (below 1 m/s), 1 forwards, -1 backwards.
    int CarDirection() const;
    // The ratio of a gear (-1 reverse, 0 neutral, then the forward gears) × final drive; 0 for a
    // gear the car does not have.
    float GearRatio(int gear) const;

    engine::Rigidbody* rigidbody() const;
    // The car's route-progress tracker, fetched (or added by the installed factory) on first use;
    // null when it has none.
    RouteProgress* PositioningCar();

    // ---- Hooks ----
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Countdown logic of the engine; true once the race has started.
    virtual bool PreUpdateRpmAndTorqueLogic();
    virtual void ResetPosition();
    virtual void Respawn();
    virtual void EnableUserControls() {}
    virtual void ResetDurability();

    // Once per frame from the input component (or a driver).
    void UpdateControls(float horizontal, float vertical, bool brake, bool handbrake);

    void ResetEngine();
    // Runs BackFireAction when a uniform draw in [0, 1] is at most p.
    void PlayBackfireWithProbability(float p);
    void PlayBackfireWithProbability() { PlayBackfireWithProbability(ProbabilityBackfire()); }

    // World box around the body: BaseBounds' centre transformed, its extents unrotated.
    engine::Bounds GetBounds() const;
    bool InCollision(const engine::Bounds& bounds) const;

protected:
    // Puts the car at `position` + 0.5 m up, facing `direction` with world up.
    void PlaceAt(const engine::Vector3& position, const engine::Vector3& direction);

private:
    const GameBalance::RegimeSettings& Regime() const;
    void UpdateSteering(float dt);
    void UpdateEngine(float dt);
    void UpdateGearBox(float dt, float wheelRpm);
    // The engine speed the road speed gives in the current gear, wheels rolling along the car.
    float RoadRpm() const;
    bool handbrakeHold_ = false;  // the gearbox follows the road speed (see UpdateGearBox)
    void ApplyBrakes();
    int MeasureSlips();
    void SlowOnBrakingGround(int wheelsOnBrakingGround, float dt);

    engine::Ref<engine::Component> positioning_;
};

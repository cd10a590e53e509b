/*
 * Simulates a car by passing values through member fields from one stage to the next. Awake has to
 * run first, because it fills the wheel array, the driven-wheel range and the gear table that the
 * physics step indexes. Within a step the order matters: speed is measured, steering derives the
 * slide angle, the engine uses both to choose between driving and braking and may raise
 * CurrentBrake, and only then are the brakes written to the colliders. The resets work outside
 * this chain and restore the gear, revs and speed themselves.
 */
#include "car/handling/CarController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "car/RaceLink.h"
#include "car/handling/CarEffects.h"
#include "car/handling/RouteProgress.h"
#include "core/MaskExtentions.h"
#include "core/balance/B.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Random.h"
#include "engine/math/Vec.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

// ---- Statics ----------------------------------------------------------------------------------

int CarController::RaceCarId() {
    return RaceLink::CurrentOrDefault().RaceCarId();
}

bool CarController::RaceIsStarted() {
    return RaceLink::CurrentOrDefault().RaceIsStarted();
}

// ---- Properties -------------------------------------------------------------------------------

int CarController::CarDirection() const {
    // Near standstill the velocity has no dependable heading, so the angle is not consulted. An
    // angle of exactly 90 degrees counts as backwards.
    if (CurrentSpeed < 1.0f) return 0;
    return VelocityAngle > -90.0f && VelocityAngle < 90.0f ? 1 : -1;
}

engine::Rigidbody* CarController::rigidbody() const {
    return gameObject().GetComponent<engine::Rigidbody>();
}

float CarController::GearRatio(int gear) const {
    // The table starts with reverse, so gear -1 reads index 0 and gear 2 reads index 3.
    const long index = static_cast<long>(gear) + 1;
    if (index < 0 || index >= static_cast<long>(AllGearsRatio.size())) return 0.0f;
    return AllGearsRatio[static_cast<std::size_t>(index)];
}

float CarController::Mass() const {
    const engine::Rigidbody* body = rigidbody();
    return body ? body->mass() : 0.0f;
}

bool CarController::CarIsVisible() const {
    return BaseView && BaseView->isVisible();
}

const GameBalance::RegimeSettings& CarController::Regime() const {
    // Static, so the returned reference stays valid after the call.
    static const GameBalance::RegimeSettings defaults;
    return RegimeSettings ? *RegimeSettings : defaults;
}

RouteProgress* CarController::PositioningCar() {
    // The tracker is stored as a plain Component, so it is cast on the way in and out. When none
    // is found nothing is stored, and the next call searches again.
    if (positioning_) return dynamic_cast<RouteProgress*>(positioning_.get());
    RouteProgress* progress = gameObject().GetComponent<RouteProgress>();
    if (!progress)
        if (auto* factory = engine::FindService<RouteProgressFactory>())
            progress = factory->AddRouteProgress(gameObject());
    positioning_ = dynamic_cast<engine::Component*>(progress);
    return progress;
}

// ---- Creation ---------------------------------------------------------------------------------

void CarController::Awake() {
    if (engine::Rigidbody* body = rigidbody(); body && COM)
        body->SetCenterOfMass(COM->transform().localPosition());
    // These are copies: from here on the code works on the array, and a later change to a named
    // wheel's own values does not reach it.
    Wheels = {FrontLeftWheel, FrontRightWheel, RearLeftWheel, RearRightWheel};
    // The leading :: reaches the free functions, which the members of the same name would
    // otherwise hide.
    FirstDriveWheel = ::FirstDriveWheel(CarConfig.DriveType);
    LastDriveWheel = ::LastDriveWheel(CarConfig.DriveType);
    // Torque and gear ratios are computed once here, unlike MaxSteerAngle or MaxBrakeTorque, which
    // are evaluated on every call.
    MaxMotorTorque = CarConfig.MotorTorquePerDrivenWheel(CarId());
    AllGearsRatio = CarConfig.AllGearsRatio(CarId());
    if (!RegimeSettings)
        if (GameBalance::GameSettings* game = B::GameSettings()) RegimeSettings = game->DriftRegimeSettings();
    for (const auto& effect : BackFireParticles) {
        engine::ParticleSystem* particles = effect.get();
        if (!particles) continue;
        BackFireAction.AddListener(particles, "Play", [particles] { particles->Play(); });
    }
    if (RearLights) RearLightsMaterial = RearLights->material();
    ResetDurability();
}

void CarController::Start() {
    if (CarEffects* effects = CarEffects::Current())
        CollisionAction.AddListener(effects->CallbackTarget(), "PlayCollisionSound",
                                    [effects](CarController& car, const engine::Collision& collision) {
                                        effects->PlayCollisionSound(car, collision);
                                    });
}

void CarController::ResetDurability() {
    CurrentDurability = MaxDurability();
}

// ---- Driver inputs ----------------------------------------------------------------------------

void CarController::UpdateControls(float horizontal, float vertical, bool brake, bool handbrake) {
    const float target = MaxSteerAngle() * horizontal;
    // The wheel turns at a limited rate: at 200 degrees per second and a 0.02 s frame it moves 4
    // degrees. Within one step of the target it snaps to it, so it cannot swing back and forth
    // around it.
    const float step = engine::Time::deltaTime() * SteerAngleChangeSpeed();
    if (std::fabs(target - CurrentSteerAngle) > step)
        CurrentSteerAngle += target > CurrentSteerAngle ? step : -step;
    else
        CurrentSteerAngle = target;
    CurrentAcceleration = vertical;
    // Rewriting the brake each time also ends the full braking that UpdateEngine may have set
    // during a physics step.
    CurrentBrake = brake ? MaxBrakeTorque() : 0.0f;
    CurrentHandbrake = handbrake ? MaxHandbrakeTorque() : 0.0f;
}

// ---- Physics step -----------------------------------------------------------------------------

void CarController::FixedUpdate() {
    engine::Rigidbody* body = rigidbody();
    if (!body) return;
    const float dt = engine::Time::fixedDeltaTime();
    // Measured before everything else, because the steering help, the driving direction and the
    // gearbox all depend on it.
    CurrentSpeed = engine::Vec::Magnitude(body->velocity());
    UpdateSteering(dt);
    UpdateEngine(dt);
    ApplyBrakes();
    const int onBrakingGround = MeasureSlips();
    SlowOnBrakingGround(onBrakingGround, dt);
    if (RearLightsMaterial)
        RearLightsMaterial->SetFloat(MAT_PARAM_GLOW, CurrentAcceleration < 0.0f ? 3.0f : 1.0f);
}

void CarController::UpdateSteering(float dt) {
    engine::Rigidbody& body = *rigidbody();
    // The direction still reads the previous step's slide angle.
    const bool help = SpeedInHour() > MinSpeedForSteerHelp() && CarDirection() == 1;

    const engine::Vector3 velocity = body.velocity();
    // SignedAngle runs from velocity to heading; the minus turns it round to run from heading to
    // velocity.
    VelocityAngle = -engine::Vec::SignedAngle(velocity, transform().forward(), engine::kVectorUp);

    const float lock = MaxSteerAngle();
    // Turns the front wheels towards the direction of travel: power 0.5 and a slide of 20 degrees
    // add 10 degrees, never more than the lock.
    const float steerHelp = help ? std::clamp(HelpSteerPower() * VelocityAngle, -lock, lock) : 0.0f;
    // Help and driver together may pass the lock by 10 degrees: with a lock of 30, 30 + 30 is cut
    // to 40.
    const float wheelAngle = std::clamp(steerHelp + CurrentSteerAngle, -(lock + 10.0f), lock + 10.0f);
    for (int i = 0; i < 2; ++i)
        if (Wheels[static_cast<std::size_t>(i)].WheelCollider)
            Wheels[static_cast<std::size_t>(i)].WheelCollider->steerAngle = wheelAngle;

    if (!help) return;
    // The share of the help angle used up by the slide: 45 degrees of 90 gives 0.5. It is not
    // clamped, so a wider slide gives more than 1.
    const float ratio = std::fabs(VelocityAngle) / MaxAngularVelocityHelpAngle();
    const float push = AngularVelocityHelpPower() * CurrentSteerAngle * dt;
    engine::Vector3 angular = body.angularVelocity();
    if (VelocityAngle * CurrentSteerAngle > 0.0f)
        angular.y += ratio * push;  // counter-steering catches the slide
    else if (!engine::Mathf::Approximately(CurrentSteerAngle, 0.0f))
        angular.y += (1.0f - ratio) * push * 0.3f;
    // The permitted rotation speed moves with the slide: from 1 at no slide to 3 at the help
    // angle, a ratio of 0.5 allows 2.
    const float limit =
        AngularVelucityInMinAngle() + ratio * (AngularVelucityInMaxAngle() - AngularVelucityInMinAngle());
    // The whole vector is scaled, not just the yaw, so the rotation axis is kept.
    if (engine::Vec::Magnitude(angular) > limit) angular = engine::Vec::Normalized(angular) * limit;
    body.SetAngularVelocity(angular);
}

bool CarController::PreUpdateRpmAndTorqueLogic() {
    if (RaceIsStarted()) return true;
    const float dt = engine::Time::fixedDeltaTime();
    const bool revving = CurrentAcceleration > 0.0f;
    const float target = revving ? GetMaxRPM() : GetMinRPM();
    // Without throttle the revs fall at a fifth of the speed at which they rise.
    const float rate = revving ? RpmEngineToRpmWheelsLerpSpeed() : RpmEngineToRpmWheelsLerpSpeed() * 0.2f;
    EngineRPM += (target - EngineRPM) * engine::Mathf::Clamp01(rate * dt);
    // The limiter: with a cut-off of 6800 and an offset of 500, 6850 drops to 6350, and the revs
    // bounce while the throttle is held.
    if (EngineRPM >= CutOffRPM()) {
        PlayBackfireWithProbability();
        EngineRPM -= CutOffOffsetRPM();
    }
    // False makes UpdateEngine stop at once, so no motor torque is set and no gear changes before
    // the start.
    return false;
}

void CarController::UpdateEngine(float dt) {
    if (!PreUpdateRpmAndTorqueLogic()) return;

    float wheelRpm = 0.0f;
    bool first = true;
    for (int i = FirstDriveWheel; i <= LastDriveWheel; ++i) {
        const auto& collider = Wheels[static_cast<std::size_t>(i)].WheelCollider;
        if (!collider) continue;
        const float rpm = collider->rpm();
        // The slowest driven wheel sets the revs, so one spinning wheel does not pull them up. The
        // flag lets the first reading replace the initial 0, even when it is higher.
        if (first || rpm < wheelRpm) wheelRpm = rpm;
        first = false;
    }

    const float gearRatio = GearRatio(CurrentGear);
    // A wheel speed of 380 at ratio 10 aims for (380 + 20) * 10 = 4000. The absolute value keeps
    // the revs positive whatever the signs of wheel speed and ratio.
    const float target = std::clamp(std::fabs((wheelRpm + 20.0f) * gearRatio), GetMinRPM(), GetMaxRPM());
    EngineRPM += (target - EngineRPM) * engine::Mathf::Clamp01(RpmEngineToRpmWheelsLerpSpeed() * dt);

    if (EngineRPM >= CutOffRPM()) {
        PlayBackfireWithProbability();
        EngineRPM -= CutOffOffsetRPM();
        // Leaves out the torque and gearbox stages for this step, so the colliders keep the motor
        // torque they already had.
        return;
    }

    // Three cases: no throttle coasts, throttle against the motion brakes, the rest drives. At a
    // standstill CarDirection is 0, so the product is 0 and either throttle sign drives the car
    // off instead of braking it.
    if (engine::Mathf::Approximately(CurrentAcceleration, 0.0f)) {
        for (int i = FirstDriveWheel; i <= LastDriveWheel; ++i)
            if (auto& collider = Wheels[static_cast<std::size_t>(i)].WheelCollider)
                collider->motorTorque = 0.0f;
    } else if (CurrentAcceleration * static_cast<float>(CarDirection()) < 0.0f) {
        // Throttle against the motion brakes, and the engine lets go of the wheels: the torque of
        // the last forward step would otherwise drive them on against the brakes.
        CurrentBrake = MaxBrakeTorque();
        for (int i = FirstDriveWheel; i <= LastDriveWheel; ++i)
            if (auto& collider = Wheels[static_cast<std::size_t>(i)].WheelCollider)
                collider->motorTorque = 0.0f;
    } else {
        // The curve is read in thousands of revs: 4500 is looked up at 4.5.
        float torque = CurrentAcceleration * CarConfig.MotorTorqueFromRpmCurve.Evaluate(EngineRPM * 0.001f) *
                       MaxMotorTorque * gearRatio;
        // No drive once the wheels outrun the engine's top speed in this gear: 900 * 8 = 7200 is
        // over a maximum of 7000.
        if (std::fabs(wheelRpm) * gearRatio > GetMaxRPM()) torque = 0.0f;
        for (int i = FirstDriveWheel; i <= LastDriveWheel; ++i) {
            auto& collider = Wheels[static_cast<std::size_t>(i)].WheelCollider;
            if (!collider) continue;
            collider->motorTorque = collider->rpm() > gearRatio * EngineRPM ? 0.0f : torque;
        }
    }

    if (AutomaticGearBox()) UpdateGearBox(dt, wheelRpm);
}

void CarController::UpdateGearBox(float dt, float /*wheelRpm*/) {
    // Reverse and neutral take two entries, so a table of seven gives top gear 5. An empty table
    // gives -2, which rules out shifting up.
    const int topGear = static_cast<int>(AllGearsRatio.size()) - 2;
    // One driven wheel over the slip limit blocks shifting up, since its revs do not reflect road
    // speed. Shifting down stays possible.
    bool slipping = false;
    for (int i = FirstDriveWheel; i <= LastDriveWheel; ++i)
        if (Wheels[static_cast<std::size_t>(i)].CurrentForwardSleep > MaxForwardSlipToBlockChangeGear())
            slipping = true;

    const int before = CurrentGear;
    // While the handbrake holds the rear wheels, and until the engine has caught up with the
    // road again after it, down-shifts follow the road speed: the locked wheels stop the engine's
    // revs, not the car, and shifting down to them would throw the engine against the limiter
    // once they let go.
    const float roadRpm = RoadRpm();
    // The hold outlasts the handbrake: with road revs of 5000 it ends once the engine reaches
    // 4500.
    if (CurrentHandbrake > 0.0f)
        handbrakeHold_ = true;
    else if (EngineRPM >= 0.9f * roadRpm)
        handbrakeHold_ = false;
    // Taking the higher value means the hold can delay a down-shift but never cause one.
    const float shiftRpm = handbrakeHold_ ? std::max(EngineRPM, roadRpm) : EngineRPM;
    if (!slipping && EngineRPM > RpmToNextGear() && CurrentGear >= 0 && CurrentGear < topGear) {
        CurrentGear += 1;
    } else if (shiftRpm < RpmToPrevGear() && CurrentGear >= 1) {
        // First gear drops to neutral only at idle revs. With a threshold of 3000 and an idle of
        // 700, 2000 revs take third to second but leave first engaged.
        if (CurrentGear > 1 || shiftRpm <= GetMinRPM()) CurrentGear -= 1;
    }
    if (CurrentGear != before) {
        const float oldRatio = GearRatio(before);
        const float newRatio = GearRatio(CurrentGear);
        // Neutral may have a ratio of 0, which would divide by zero or pull the revs to nothing.
        // Otherwise 6000 revs going from ratio 12 to 9 move towards 4500, by one smoothing step.
        if (oldRatio != 0.0f && newRatio != 0.0f)
            EngineRPM += (EngineRPM * newRatio / oldRatio - EngineRPM) *
                         engine::Mathf::Clamp01(RpmEngineToRpmWheelsLerpSpeed() * dt);
    }

    // The same condition as CarDirection() == 1.
    const bool forwards = CurrentSpeed >= 1.0f && VelocityAngle > -90.0f && VelocityAngle < 90.0f;
    if (forwards) {
        // Under throttle this undoes a drop to neutral made above, so a car rolling forwards keeps
        // its drive.
        if (CurrentGear <= 0 && CurrentAcceleration > 0.0f) CurrentGear = 1;
        return;
    }
    // Reached only when standing or not moving forwards, so negative throttle here means reversing
    // and overrides the gear chosen by revs.
    if (CurrentAcceleration < 0.0f) CurrentGear = -1;
    // Near standstill the throttle picks the gear: positive leaves neutral or reverse for first,
    // none gives neutral. A forward gear under positive throttle stays as it is.
    if (CurrentSpeed < 1.0f) {
        if (CurrentGear <= 0) {
            if (CurrentAcceleration > 0.0f)
                CurrentGear = 1;
            else if (CurrentAcceleration == 0.0f)
                CurrentGear = 0;
        } else if (CurrentAcceleration == 0.0f) {
            CurrentGear = 0;
        }
    }
}

float CarController::RoadRpm() const {
    if (AllGearsRatio.empty()) return 0.0f;
    const auto& collider = Wheels[static_cast<std::size_t>(FirstDriveWheel)].WheelCollider;
    // Guards the division by the wheel's circumference below.
    if (!collider || collider->radius <= 0.0f) return 0.0f;
    // The wheels roll with the part of the motion along the car: less of it in a slide.
    const engine::Rigidbody* body = rigidbody();
    const float along = body ? std::fabs(engine::Vec::Dot(body->velocity(), transform().forward())) : 0.0f;
    // Metres per second over the circumference gives turns per second, times 60 per minute: 20 m/s
    // on a 0.32 m radius is about 597.
    const float wheelRpm = along / (2.0f * engine::Mathf::PI * collider->radius) * 60.0f;
    return std::fabs(wheelRpm * GearRatio(CurrentGear));
}

void CarController::ApplyBrakes() {
    // The stronger brake wins at the rear instead of the two adding up: brake 1500 and handbrake
    // 4000 give 1500 in front and 4000 behind.
    const float rear = std::max(CurrentHandbrake, CurrentBrake);
    for (int i = 0; i < kWheelCount; ++i)
        if (auto& collider = Wheels[static_cast<std::size_t>(i)].WheelCollider)
            collider->brakeTorque = i < 2 ? CurrentBrake : rear;
}

int CarController::MeasureSlips() {
    CurrentMaxSlipWheelIndex = 0;
    CurrentMaxSlip = Wheels[0].CurrentMaxSlip();
    const GameBalance::LayerSettings* layers = B::LayerSettings();
    const int brakingMask = layers ? layers->BrakingGroundMask() : 0;
    int onBrakingGround = 0;
    for (int i = 0; i < kWheelCount; ++i) {
        Wheel& wheel = Wheels[static_cast<std::size_t>(i)];
        // UpdatePhysics has to stay on the left of the && so that it runs for every wheel; the
        // hit's layer is looked at only after it returned true.
        if (wheel.UpdatePhysics() && Orrindale::MaskExtentions::LayerInMask(brakingMask, wheel.Hit.layer))
            ++onBrakingGround;
        if (wheel.CurrentMaxSlip() > CurrentMaxSlip) {
            CurrentMaxSlip = wheel.CurrentMaxSlip();
            CurrentMaxSlipWheelIndex = i;
        }
    }
    return onBrakingGround;
}

void CarController::SlowOnBrakingGround(int wheels, float dt) {
    if (wheels < 1) return;
    // At or below the target speed a car that is not braking is left alone, so it can still drive
    // off such ground.
    if (!(SpeedInHour() > TargetSpeedIfBrakingGround() || CurrentBrake > 0.0f || CurrentHandbrake > 0.0f))
        return;
    engine::Rigidbody& body = *rigidbody();
    // The loss grows with the wheels on it: 2 wheels at 3 m/s per second over 0.02 s take off 0.12
    // m/s. MoveTowards ends at zero, so the car is never pushed backwards.
    const float step = BrakingSpeedOneWheelTime() * static_cast<float>(wheels) * dt;
    body.SetVelocity(engine::Vec::MoveTowards(body.velocity(), engine::Vector3(0.0f), step));
}

// ---- Backfire ---------------------------------------------------------------------------------

void CarController::PlayBackfireWithProbability(float p) {
    if (engine::Random::Value() <= p) BackFireAction.Invoke();
}

// ---- Per frame --------------------------------------------------------------------------------

void CarController::Update() {
    float step = -1.0f;
    if (ParticlesQuality) {
        const int amount = ParticlesQuality->Amount();
        // An amount of 4 gives 0.25. Without an asset, or with an amount below 1, the step stays
        // -1 and the division by zero is avoided.
        if (amount >= 1) step = 1.0f / static_cast<float>(amount);
    }
    const bool visible = CarIsVisible();
    CarEffects* effects = CarEffects::Current();
    const float frameTime = engine::Time::deltaTime();
    for (Wheel& wheel : Wheels) wheel.UpdateVisual(visible, step, frameTime, effects);
}

void CarController::OnCollisionEnter(const engine::Collision& collision) {
    CollisionAction.Invoke(*this, collision);
}

// ---- Resets -----------------------------------------------------------------------------------

void CarController::ResetEngine() {
    CurrentGear = 0;
    EngineRPM = GetMinRPM();
    if (engine::Rigidbody* body = rigidbody()) {
        body->SetVelocity(engine::Vector3(0.0f));
        body->SetAngularVelocity(engine::Vector3(0.0f));
        // Refreshed here so that code running before the next physics step already sees the car
        // standing.
        CurrentSpeed = engine::Vec::Magnitude(body->velocity());
    } else {
        CurrentSpeed = 0.0f;
    }
}

void CarController::PlaceAt(const engine::Vector3& position, const engine::Vector3& direction) {
    // A zero direction defines no rotation, so the car then keeps its present heading.
    const engine::Vector3 flat = engine::Vec::Magnitude(direction) > 0.0f ? direction : transform().forward();
    transform().SetPositionAndRotation(position + engine::Vector3(0.0f, 0.5f, 0.0f),
                                       engine::Quat::LookRotation(flat, engine::kVectorUp));
}

void CarController::ResetPosition() {
    ResetEngine();
    // Without a tracker the car is only stopped and stays where it is.
    if (RouteProgress* progress = PositioningCar()) {
        const WaypointCircuit::RoutePoint point = progress->LastCorrectPoint();
        PlaceAt(point.position, point.direction);
    }
}

void CarController::Respawn() {
    ResetEngine();
    transform().SetPositionAndRotation(StartPosition.position + engine::Vector3(0.0f, 0.5f, 0.0f),
                                       StartPosition.rotation);
}

// ---- Bounds -----------------------------------------------------------------------------------

engine::Bounds CarController::GetBounds() const {
    engine::Bounds world;
    world.center = transform().TransformPoint(BaseBounds.center);
    // Turning the car does not turn the box: half extents of 1 by 2 still reach 2 along world z
    // with the car at 90 degrees, so InCollision is approximate.
    world.extents = BaseBounds.extents;
    return world;
}

bool CarController::InCollision(const engine::Bounds& bounds) const {
    return GetBounds().Intersects(bounds);
}

// ---- Route finish -----------------------------------------------------------------------------

void CarController::RaiseRouteFinished() {
    // Changing the list during the loop would invalidate its iterators. With the copy, a callback
    // removed midway still runs this time.
    const auto callbacks = RouteFinishAction;  // a callback may unsubscribe
    for (const auto& callback : callbacks) callback();
}

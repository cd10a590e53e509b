#pragma once
// A driver for the player's car that replaces the player's input: for demonstrations, for looking
// at the handling and for the tests that measure it. It feeds the car's four driver inputs once
// per frame, as the input component would, and switches that component off while it drives.
//
// Without a route it drifts: it accelerates straight ahead, throws the car into a slide with the
// handbrake and the steering, then holds the slide at TargetSlideAngle, counter-steering on the
// slide angle and its rate and working the throttle on the slide angle and the speed. A lost
// slide is thrown again.
//
// With a route it races along it: it steers for a point ahead on a line LaneOffset metres right of
// the route (pure pursuit, the look-ahead growing with speed, aimed a little inside each bend so
// that the car holds the line rather than running wide of it), takes the speed from the curvature
// ahead (what the tyres can hold round each bend, and what the brakes can shed before it), and
// stops once past the route's end.
//
// Racing, it drifts the bends (DriftInRace): nearing a bend tighter than DriftBendRadius above
// DriftEntryKmh with its line clear, it flicks the car in with the steering and a pull of the
// handbrake, then holds RaceSlideAngle towards the inside with the same counter-steer as above,
// keeping to its line with the speed (a slide runs wide the faster it goes) and the angle, and
// lets the car straighten where the bend ends. A slide that grows past what can be caught, runs
// off the line or meets traffic is given up for grip driving.
//
// In traffic it looks ahead along its line with sphere casts for cars (objects tagged "Car") a few
// times a second, as far as it needs to brake and a little more. When one blocks its lane within
// that distance it moves over to the other lane of its direction if that lane is clear from a
// little behind the car to as far ahead; otherwise it slows to stop TrafficGap metres behind
// what blocks it, or to follow it at its speed. Standing for GiveUpSeconds behind a car that does
// not move (a wreck, or a pile-up across both lanes), it goes round it on the nearest clear line
// beside, off the lanes if need be, and back into a lane once that lane is clear again. Wedged
// (under throttle, going nowhere, for WedgedSeconds), it backs off for ReverseSeconds with the
// wheels turned the other way, as a driver would.
#include "car/WaypointCircuit.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CarController;

class Autopilot : public engine::Component {
    ENGINE_COMPONENT(Autopilot)
public:
    enum class Phase { Launch, Kick, Hold, Follow, Stop };
    // How it takes the bends of a route: on grip, throwing the car in, or holding a slide.
    enum class RaceDrift { Grip, Entry, Slide };

    // The car driven; found on the same object when created.
    engine::Ref<CarController> Car;
    // The route to race along; none for drifting.
    engine::Ref<WaypointCircuit> Route;
    float LaneOffset = 0.0f;  // metres right of the route's line

    // ---- Drifting ----
    float TargetSlideAngle = 35.0f;   // degrees
    float LaunchSpeedKmh = 70.0f;     // speed at which the slide is thrown
    float MinHoldSpeedKmh = 42.0f;    // below it the throttle opens whatever the angle
    int SlideDirection = 1;           // 1: the car turns left, sliding with its velocity to its right
    float SteerGain = 0.045f;         // counter-steer per degree of slide angle error
    float SteerRateGain = 0.012f;     // counter-steer per degree per second of slide angle change
    float SteerIntegralGain = 0.02f;  // counter-steer per degree second of error held
    float ThrottleGain = 0.04f;       // throttle per degree of slide angle error
    float ThrottleRateGain = 0.008f;
    float SpeedGain = 0.08f;                 // throttle per km/h below MinHoldSpeedKmh
    float FrontDriveHandbrakeMargin = 6.0f;  // degrees short of the target that pull the handbrake (FWD)
    float FrontDriveExtraLaunchKmh = 25.0f;
    float FrontDriveShallowerDegrees = 6.0f;

    // ---- Racing ----
    float CruiseSpeedKmh = 150.0f;
    float LateralGrip = 5.0f;          // m/s² the autopilot asks of the tyres in a bend
    float Deceleration = 4.0f;         // m/s² it counts on when braking for a bend
    float LookAheadTime = 0.35f;       // seconds of travel to the point steered for, beyond 5 m
    float HelpCompensation = 0.5f;     // share of the steering help taken out while gripping
    float GripSlideAngle = 8.0f;       // degrees of slide below which the car counts as gripping
    float CrossTrackGain = 1.0f;       // degrees of steering per metre off the line
    float CutCompensation = 0.3f;      // share of a bend's chord bow aimed inside it, slow ...
    float FastCutCompensation = 2.6f;  // ... and from 120 km/h on

    // ---- Drifting in a race ----
    bool DriftInRace = true;
    float RaceSlideAngle = 24.0f;      // degrees towards the inside held through a bend
    float DriftEntryKmh = 50.0f;       // slower, it takes the bend on grip ...
    float DriftMaxKmh = 95.0f;         // ... and faster too
    float DriftBendRadius = 320.0f;    // metres: bends at least this tight are drifted
    float DriftEntryMetres = 0.75f;    // metres off its line beyond which it does not throw a slide
    float DriftLateral = 6.0f;         // m/s² it counts on a slide to turn the car through a bend
    float DriftLineGain = 1.5f;        // km/h less per metre run wide of the line
    float DriftLineAngleGain = 2.0f;   // degrees more slide per metre run wide of the line
    float DriftInsideMetres = 1.0f;    // inside its line this far, it lets go of the slide ...
    float DriftOutsideMetres = 3.0f;   // ... or outside it this far
    float DriftRestSeconds = 1.0f;     // after a slide, this long before the next
    float DriftKickShare = 0.35f;      // share of the slide's angle the handbrake throws it to
    float DriftCrossTrackGain = 2.5f;  // degrees of wheel per metre off the line, sliding
    float SlideSteerGain = 0.5f;       // degrees of wheel per degree of slide angle error
    float DriftClearMetres = 3.5f;     // the lines either side of its own that must be clear of cars ...
    float DriftClearSeconds = 2.5f;    // ... this many seconds of its speed ahead
    float DriftScanSeconds = 0.3f;     // between looks at them while it slides

    // ---- Traffic ----
    bool WatchTraffic = true;
    float TrafficGap = 8.0f;          // metres kept behind a car it cannot pass ...
    float StopDeceleration = 6.0f;    // ... and what the brakes need to stop from its speed (m/s²)
    float CastRadius = 1.1f;          // metres: a car's half width and a little
    float ScanInterval = 0.1f;        // seconds between looks ahead
    float LaneChangeSpeed = 2.5f;     // metres per second the line moves across in a lane change
    float LaneChangeLookBack = 8.0f;  // metres behind the car the other lane must be clear from
    float GiveUpSeconds = 3.0f;       // standing behind a stopped car this long, it goes round
    float MaxDetour = 10.0f;          // metres to either side of its line it looks for a way round
    float WedgedSeconds = 2.0f;       // under throttle and not moving this long, it backs off ...
    float ReverseSeconds = 1.5f;      // ... for this long

    Phase phase() const { return phase_; }
    RaceDrift raceDrift() const { return raceDrift_; }
    float routeDistance() const { return routeDistance_; }
    // The inputs of the last frame.
    float steer() const { return steer_; }
    float throttle() const { return throttle_; }
    bool brake() const { return brake_; }
    bool handbrake() const { return handbrake_; }
    // The forward lane it drives (1 or 2), 0 when the route has no lanes.
    int lane() const { return lane_; }
    // Distance ahead to the car that blocks its line, or a negative value when the line is clear.
    float blockedAt() const { return blockedAt_; }

    // The point of the driven line at a distance along the route (with a route only).
    engine::Vector3 LinePoint(float distance);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    // Where the physics put the car at its last step. The object may be shown a little behind
    // that (between steps); a driver steers by where the car really is.
    engine::Vector3 CarPosition() const;
    engine::Quaternion CarRotation() const;
    void Drift(float dt);
    void Follow(float dt);
    // Moves routeDistance_ forward to the point beside the car.
    void TrackRoute();
    WaypointCircuit::RoutePoint RouteAt(float distance);
    float TargetSpeed(float speed);
    bool FrontDriven() const;
    // The offset right of the route of forward lane `lane` beside the car; false without lanes.
    bool LaneOffsetOf(int lane, float& offset);
    // Distance along the route from the car to the nearest car on the line `offset` metres right
    // of the route, from `from` to `to` metres ahead of the car; negative when there is none.
    float CarOnLine(float offset, float from, float to, float* speed);
    void WatchAhead();
    // The tightest bend of the route from `from` to `to` metres ahead (curvature, 1/m), its side
    // in `side` (1: to the right, -1: to the left).
    float BendAhead(float from, float to, float& side);
    // Drifts the bends: true when it set the inputs.
    bool DriftBend(float dt, float wanted, float across, float alpha, float lookAhead);
    void FilterSlideRate(float angle, float dt);
    // No car on the lines beside its own, from a little behind to a few seconds ahead.
    bool NeighboursClear(float speed);
    float LaunchSpeed() const;
    float TargetAngle(float angle) const;

    Phase phase_ = Phase::Launch;
    float routeDistance_ = 0.0f;
    float previousAngle_ = 0.0f;
    float angleRate_ = 0.0f;  // degrees per second, smoothed
    float steerIntegral_ = 0.0f;
    float phaseTime_ = 0.0f;
    float steer_ = 0.0f;
    float throttle_ = 0.0f;
    bool brake_ = false;
    bool handbrake_ = false;
    int lane_ = 0;
    RaceDrift raceDrift_ = RaceDrift::Grip;
    float driftSide_ = 0.0f;  // 1: the bend drifted turns right, -1: left
    float driftTime_ = 0.0f;
    float driftRest_ = 0.0f;
    float neighbourScan_ = 0.0f;
    float targetOffset_ = 0.0f;
    float scanTimer_ = 0.0f;
    float blockedAt_ = -1.0f;
    float blockedSpeed_ = 0.0f;
    float standing_ = 0.0f;   // seconds stood behind a car
    bool detour_ = false;     // off its lane, going round a wreck
    float wedged_ = 0.0f;     // seconds under throttle without moving
    float reversing_ = 0.0f;  // seconds of backing off left

    // Goes round a car that has stood in its way for GiveUpSeconds: false when no line beside
    // is clear.
    bool GoRound(float reach);
    // Back into the nearest forward lane once that lane is clear.
    void BackIntoLane(float reach);
};

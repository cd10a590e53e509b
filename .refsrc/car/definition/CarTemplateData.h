#pragma once
// The drivable car as authored data: its mass and centre of mass, the numbers the low-poly body is
// generated from, the wheels' suspension and tyres, and its physical configuration. The car
// builder turns this into the car template (rigid body, wheel colliders, CarController); the
// template's controller reads its CarConfig from here, so remote overrides of the config reach
// every car built afterwards.
#include <string>

#include "car/definition/CarConfig.h"
#include "engine/math/Types.h"

// Metres, in the car's frame (x right, y up, z forward), origin on the ground below the middle of
// the wheelbase.
struct CarBodyShape {
    float Length = 4.3f;
    float Width = 1.75f;
    float Height = 1.35f;           // roof
    float BeltHeight = 0.9f;        // top of the bonnet, boot and doors
    float GroundClearance = 0.14f;  // underside of the body
    float CabinLength = 2.0f;       // roof and glass, measured along the car
    float CabinOffset = -0.2f;      // centre of the cabin ahead (+) or behind (-) the middle
    float RoofWidthFactor = 0.82f;  // roof width over body width: the taper of the glasshouse
    float NoseHeight = 0.65f;       // front edge of the bonnet
    float TailHeight = 0.85f;       // rear edge of the boot
    float WheelBase = 2.6f;
    float TrackFront = 1.5f;
    float TrackRear = 1.5f;
    float WheelRadius = 0.31f;
    float WheelWidth = 0.22f;
    // Share of CabinLength the windscreen and the rear glass run over, seen from the side: a fast
    // windscreen near 0.4, an upright estate tailgate near 0.05, a fastback's rear glass near 0.5.
    float WindscreenRake = 0.35f;
    float RearScreenRake = 0.25f;
    // Windows along each side: 1 for a coupé's single long window, 2 with a B-pillar between
    // them, 3 adding an estate's rear quarter window.
    int SideWindows = 2;

    friend bool operator==(const CarBodyShape&, const CarBodyShape&) = default;
};

// Slip against friction, in units of the tyre load (as the wheel collider reads it).
struct TyreFriction {
    float ExtremumSlip = 0.12f;
    float ExtremumValue = 1.0f;
    float AsymptoteSlip = 0.5f;
    float AsymptoteValue = 0.75f;
    float Stiffness = 1.0f;

    friend bool operator==(const TyreFriction&, const TyreFriction&) = default;
};

// One axle's pair of wheels.
struct CarAxleSetup {
    float SuspensionDistance = 0.2f;  // metres of travel
    float Spring = 35000.0f;          // newtons per metre
    float Damper = 4500.0f;           // newtons per metre per second
    float TargetPosition = 0.5f;      // 0 fully extended, 1 fully compressed
    float WheelMass = 20.0f;          // kilograms
    TyreFriction ForwardFriction;
    TyreFriction SidewaysFriction{0.15f, 1.0f, 0.55f, 0.75f, 1.0f};
    float SlipForGenerateParticle = 0.3f;  // smoke and skid marks above this slip

    friend bool operator==(const CarAxleSetup&, const CarAxleSetup&) = default;
};

// What the car is meant to do, so handling tests and tuning can compare measured runs against it.
struct CarPerformanceTargets {
    float ZeroTo100Seconds = 8.0f;
    float TopSpeedKmh = 200.0f;

    friend bool operator==(const CarPerformanceTargets&, const CarPerformanceTargets&) = default;
};

struct CarTemplateData {
    float Mass = 1200.0f;                             // kilograms, of the rigid body
    engine::Vector3 CenterOfMass{0.0f, 0.45f, 0.0f};  // the COM point's local position
    CarBodyShape Body;
    CarAxleSetup FrontAxle;
    CarAxleSetup RearAxle;
    CarPerformanceTargets Targets;
    CarConfig Config;

    friend bool operator==(const CarTemplateData&, const CarTemplateData&) = default;
};

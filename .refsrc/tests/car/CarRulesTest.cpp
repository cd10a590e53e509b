// The handling rules one at a time on a real car (Kite R, id 3): direction gears, braking with
// the throttle, the first-gear neutral rule, no shift while slipping, the steering help and its
// bounds, the countdown revving and ignition cut-off, and the braking ground.
#include <gtest/gtest.h>
#include <memory>

#include <cmath>

#include "DrivingFixture.h"
#include "car/RaceLink.h"
#include "car/handling/RouteProgress.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec.h"

using namespace driving;

namespace {

constexpr int kKite = 3;

// Records the car's state after each of its physics steps.
class StepRecorder : public engine::Component {
public:
    engine::Ref<CarController> car;
    std::function<void(CarController&)> onStep;
    void FixedUpdate() override {
        if (car && onStep) onStep(*car);
    }
};

StepRecorder& Record(CarController& car, std::function<void(CarController&)> onStep) {
    auto& recorder = car.gameObject().AddComponent<StepRecorder>();
    recorder.SetExecutionOrder(100);  // after the car's own step
    recorder.car = &car;
    recorder.onStep = std::move(onStep);
    return recorder;
}

}  // namespace

TEST_F(DrivingFixture, StandingCarReversesWithThrottleBackAndShowsNeutralWithout) {
    CarController& car = Build(kKite);
    Settle();
    Drive(car, [](CarController&) {
        Inputs in;
        in.vertical = -1.0f;
        return in;
    });
    Run(3.0f);
    EXPECT_EQ(car.CurrentGear, -1);
    EXPECT_LT(engine::Vec::Dot(car.rigidbody()->velocity(), car.transform().forward()), -2.0f);
    EXPECT_EQ(car.CarDirection(), -1);

    Drive(car, [](CarController&) {
        Inputs in;
        in.brake = true;
        return in;
    });
    Run(3.0f);
    Drive(car, [](CarController&) { return Inputs{}; });
    Run(0.5f);
    EXPECT_LT(car.CurrentSpeed, 1.0f);
    EXPECT_EQ(car.CurrentGear, 0);
}

TEST_F(DrivingFixture, ThrottleAgainstTheMotionBrakesWithTheFullFootBrake) {
    CarController& car = Build(kKite);
    Settle();
    Launch(car, 60.0f);
    Run(0.3f);
    Drive(car, [](CarController&) {
        Inputs in;
        in.vertical = -1.0f;
        return in;
    });
    float brakeSeen = 0.0f;
    Record(car, [&](CarController& c) {
        brakeSeen = std::max(brakeSeen, c.Wheels[0].WheelCollider->brakeTorque);
    });
    const float before = Kmh(car);
    Run(1.0f);
    EXPECT_FLOAT_EQ(brakeSeen, car.MaxBrakeTorque());
    EXPECT_LT(Kmh(car), before - 15.0f);
    EXPECT_GE(car.CurrentGear, 0);  // still a forward (or neutral) gear: it braked, it did not reverse
}

// In first gear the box drops to neutral only once the engine has fallen to MinRPM.
TEST_F(DrivingFixture, FirstGearGoesToNeutralOnlyAtIdle) {
    CarController& car = Build(kKite);
    Settle();
    Launch(car, 20.0f);
    car.CurrentGear = 1;
    Drive(car, [](CarController&) {
        Inputs in;
        in.brake = true;
        return in;
    });
    int wrongDrops = 0, drops = 0;
    int lastGear = 1;
    Record(car, [&](CarController& c) {
        if (lastGear == 1 && c.CurrentGear == 0) {
            ++drops;
            if (c.CurrentSpeed >= 1.0f && c.EngineRPM > c.GetMinRPM() + 1e-3f) ++wrongDrops;
        }
        lastGear = c.CurrentGear;
    });
    Run(4.0f);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(wrongDrops, 0);
    EXPECT_EQ(car.CurrentGear, 0);
}

// No up-shift while a driven wheel spins: on ice the engine screams in first gear.
TEST_F(DrivingFixture, NoUpShiftWhileTheDrivenWheelsSlip) {
    CarController& car = Build(kKite);
    for (int i = 2; i < 4; ++i)
        car.Wheels[static_cast<std::size_t>(i)].WheelCollider->forwardFriction.stiffness = 0.05f;
    Settle();
    Drive(car, [](CarController&) {
        Inputs in;
        in.vertical = 1.0f;
        return in;
    });
    bool shiftedWhileSlipping = false, revvedPastShiftPoint = false;
    int last = 0;
    float lastSlip = 0.0f;
    Record(car, [&](CarController& c) {
        if (c.CurrentGear > last && last >= 1 && lastSlip > c.MaxForwardSlipToBlockChangeGear())
            shiftedWhileSlipping = true;
        if (c.EngineRPM > c.RpmToNextGear()) revvedPastShiftPoint = true;
        last = c.CurrentGear;
        lastSlip = std::max(c.Wheels[2].CurrentForwardSleep, c.Wheels[3].CurrentForwardSleep);
    });
    Run(3.0f);
    EXPECT_TRUE(revvedPastShiftPoint);
    EXPECT_FALSE(shiftedWhileSlipping);
    EXPECT_EQ(car.CurrentGear, 1);
}

struct HelpCase {
    float slide;       // degrees the velocity lies right of the heading
    float steer;       // the driver's steering angle, in units of the lock
    float wheelAngle;  // expected front wheel angle; NaN: the lock + 10
};

// At 60 km/h the wheels turn into the slide by HelpSteerPower (0.8) per degree, within the
// lock, and the sum with the driver's steering never passes the lock + 10°.
TEST_F(DrivingFixture, SteeringHelpTurnsIntoTheSlideWithinItsBounds) {
    const float nan = std::nanf("");
    const HelpCase cases[] = {{0.0f, 0.0f, 0.0f},
                              {10.0f, 0.0f, 8.0f},
                              {-10.0f, 0.0f, -8.0f},
                              {40.0f, 1.0f, nan},
                              {-40.0f, -1.0f, -nan}};
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.slide);
        CarController& car = Build(kKite, -500.0f, -800.0f, -c.slide);
        Settle(0.5f);
        // Heading turned left of +z by the slide; the car moves along +z.
        const engine::Vector3 velocity(0.0f, 0.0f, 60.0f / 3.6f);
        car.rigidbody()->SetVelocity(velocity);
        car.rigidbody()->SetAngularVelocity(engine::Vector3(0.0f));
        car.CurrentSpeed = 60.0f / 3.6f;
        car.VelocityAngle = c.slide;
        car.CurrentSteerAngle = c.steer * car.MaxSteerAngle();
        car.FixedUpdate();
        EXPECT_NEAR(car.VelocityAngle, c.slide, 0.2f);
        const float expected =
            std::isnan(c.wheelAngle) ? std::copysign(car.MaxSteerAngle() + 10.0f, c.slide) : c.wheelAngle;
        EXPECT_NEAR(car.Wheels[0].WheelCollider->steerAngle, expected, 0.2f);
        EXPECT_FLOAT_EQ(car.Wheels[0].WheelCollider->steerAngle, car.Wheels[1].WheelCollider->steerAngle);
        EXPECT_FLOAT_EQ(car.Wheels[2].WheelCollider->steerAngle, 0.0f);
        engine::GameObject::Destroy(car.gameObject());
        engine.Step();
    }
}

// During the countdown the engine revs to the cut-off and drops by CutOffOffsetRPM each time,
// with the backfire chance each time; the car stays where it is.
TEST_F(DrivingFixture, CountdownRevsToTheCutOffAndBackfires) {
    struct Countdown : RaceLink {
        bool started = false;
        bool RaceIsStarted() const override { return started; }
    };
    auto countdown = std::make_shared<Countdown>();
    engine.Services().Provide<RaceLink>(countdown);
    bool& started = countdown->started;
    for (const float chance : {1.0f, 0.0f}) {
        SCOPED_TRACE(chance);
        CarController& car = Build(kKite, chance > 0.5f ? -500.0f : -450.0f);
        car.CarConfig.ProbabilityBackfire = chance;
        Settle();
        const engine::Vector3 start = Position(car);
        int backfires = 0, cutOffs = 0;
        float highest = 0.0f, previous = car.EngineRPM;
        car.BackFireAction.AddListener("count", [&] {
            ++backfires;
            EXPECT_GE(car.EngineRPM, car.CutOffRPM());
        });
        Drive(car, [](CarController&) {
            Inputs in;
            in.vertical = 1.0f;
            return in;
        });
        Record(car, [&](CarController& c) {
            highest = std::max(highest, c.EngineRPM);
            if (c.EngineRPM < previous - 1.0f) {
                ++cutOffs;
                EXPECT_LT(c.EngineRPM, c.CutOffRPM());
            }
            previous = c.EngineRPM;
        });
        Run(3.0f);
        EXPECT_GE(cutOffs, 3);
        EXPECT_EQ(backfires, chance > 0.5f ? cutOffs : 0);
        EXPECT_LT(highest, car.CutOffRPM());
        EXPECT_EQ(car.CurrentGear, 0);
        EXPECT_LT(glm::length(Position(car) - start), 0.05f);
        engine::GameObject::Destroy(car.gameObject());
        engine.Step();
    }
    started = true;
}

// Loose ground slows a fast car by BrakingSpeedOneWheelTime per wheel per second on top of the
// tyres; the road does not.
TEST_F(DrivingFixture, BrakingGroundSlowsTheCarOnTopOfTheTyres) {
    CarController& onRoad = Build(kKite, -300.0f);
    CarController& onGround = Build(kKite, 300.0f);
    Settle();
    Launch(onRoad, 80.0f);
    Launch(onGround, 80.0f);
    Run(2.0f);
    const float lost = Kmh(onRoad) - Kmh(onGround);
    // Four wheels at 2 m/s each per second for 2 s: about 16 m/s, 57 km/h.
    EXPECT_GT(lost, 40.0f);
    EXPECT_LT(Kmh(onGround), 30.0f);
}

// Bounds: the base box follows the car's position but not its rotation.
TEST_F(DrivingFixture, BoundsFollowThePositionAndTouchingBoxesCollide) {
    CarController& car = Build(kKite, -500.0f, -800.0f, 90.0f);
    const engine::Bounds box = car.GetBounds();
    EXPECT_NEAR(box.center.x, -500.0f, 1e-3f);
    EXPECT_NEAR(box.center.z, -800.0f, 1e-3f);
    EXPECT_EQ(box.extents, car.BaseBounds.extents);
    const engine::Vector3 lo = box.Min(), hi = box.Max();
    EXPECT_TRUE(car.InCollision(
        engine::Bounds::FromMinMax(engine::Vector3(hi.x, lo.y, lo.z), hi + engine::Vector3(1.0f))));
    EXPECT_FALSE(car.InCollision(
        engine::Bounds::FromMinMax(engine::Vector3(hi.x + 0.01f, lo.y, lo.z), hi + engine::Vector3(1.0f))));
}

namespace {

// A straight road along +x whose lane 1 runs 2 m right of the centre line.
class StraightRoad : public WaypointCircuit {
public:
    RoutePoint GetRoutePoint(float distance) override {
        return {engine::Vector3(distance - 900.0f, 0.0f, 0.0f), engine::Vector3(1.0f, 0.0f, 0.0f)};
    }
    bool GetLanePoint(float distance, std::uint8_t lane, bool opposite, RoutePoint& point) override {
        if (lane != 1 || opposite) return false;
        point = {engine::Vector3(distance - 900.0f, 0.0f, -2.0f), engine::Vector3(3.0f, 0.0f, 0.0f)};
        return true;
    }
};

class FixedProgress : public engine::Component, public RouteProgress {
public:
    float distance = 0.0f;
    float LastCorrectDistance() const override { return distance; }
    WaypointCircuit::RoutePoint LastCorrectPoint() const override {
        return {engine::Vector3(distance - 900.0f, 0.0f, 0.0f), engine::Vector3(1.0f, 0.0f, 0.0f)};
    }
};

}  // namespace

// A crashed car goes back onto lane 1 at its last correct distance, 0.5 m up, facing along the
// lane, with the engine reset; without a road with lanes it goes to the route point itself.
TEST_F(DrivingFixture, ResetPutsTheCarOnLaneOneAtItsLastCorrectDistance) {
    CarController& car = Build(kKite, -500.0f, -800.0f, 37.0f);
    car.gameObject().AddComponent<FixedProgress>().distance = 120.0f;
    Settle(0.5f);
    Launch(car, 50.0f);
    car.CurrentGear = 3;

    car.ResetPosition();  // no road in the scene yet: the route point of the tracker
    EXPECT_NEAR(Position(car).x, -780.0f, 1e-3f);
    EXPECT_NEAR(Position(car).z, 0.0f, 1e-3f);

    engine::GameObject::Create("Road").AddComponent<StraightRoad>();
    car.ResetPosition();
    EXPECT_NEAR(Position(car).x, -780.0f, 1e-3f);
    EXPECT_NEAR(Position(car).y, 0.5f, 1e-3f);
    EXPECT_NEAR(Position(car).z, -2.0f, 1e-3f);
    EXPECT_NEAR(car.transform().forward().x, 1.0f, 1e-4f);
    EXPECT_EQ(car.CurrentGear, 0);
    EXPECT_FLOAT_EQ(car.EngineRPM, car.GetMinRPM());
    EXPECT_EQ(car.rigidbody()->velocity(), engine::Vector3(0.0f));
}

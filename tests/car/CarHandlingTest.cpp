// Every car on a flat road: standing, accelerating, braking, sliding and hitting a wall, then
// the gearbox, assist and countdown rules one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "DrivingFixture.h"
#include "core/balance/B.h"
#include "engine/math/Mathf.h"

using namespace driving;

namespace {

Inputs Throttle(float v) {
    Inputs in;
    in.vertical = v;
    return in;
}

float WheelRpmLimitKmh(const CarController& car, float radius) {
    const float top = car.AllGearsRatio.back();
    return car.GetMaxRPM() / top * 2.0f * 3.14159265f / 60.0f * radius * 3.6f;
}

}  // namespace

// A car left alone neither creeps nor jitters.
TEST_F(DrivingFixture, EveryCarStandsStillForTenSeconds) {
    for (int id : kCarIds) {
        SCOPED_TRACE(id);
        CarController& car = Build(id, -500.0f + 30.0f * id);
        Settle(2.0f);
        const engine::Vector3 start = Position(car);
        float fastest = 0.0f;
        Run(10.0f, [&](float) { fastest = std::max(fastest, Kmh(car) / 3.6f); });
        EXPECT_LT(glm::length(Position(car) - start), 0.01f);
        EXPECT_LT(fastest, 0.01f);
        EXPECT_NEAR(start.y, 0.0f, 0.03f);  // rests on its springs at the designed height
        EXPECT_EQ(car.CurrentGear, 0);
    }
}

// Full throttle from rest: 0-100 km/h within 3-12 s, the box shifts one gear at a time up to the
// top gear, and the top speed stays within what the top gear allows at MaxRPM.
TEST_F(DrivingFixture, FullThrottleReachesTheHundredAndTheTopSpeedOfItsGearing) {
    for (int id : kCarIds) {
        SCOPED_TRACE(id);
        CarController& car = Build(id, -500.0f + 30.0f * id, -990.0f);
        const float radius = CarBuilder::FindPreset(id)->CarTemplate().Body.WheelRadius;
        Settle();
        Drive(car, [](CarController&) { return Throttle(1.0f); });
        float reached100 = -1.0f, top = 0.0f;
        int gear = 0, highest = 0, upShifts = 0;
        bool skipped = false;
        Run(45.0f, [&](float t) {
            if (Position(car).z > 980.0f) return;
            if (reached100 < 0.0f && Kmh(car) >= 100.0f) reached100 = t;
            top = std::max(top, Kmh(car));
            if (std::abs(car.CurrentGear - gear) > 1) skipped = true;
            if (car.CurrentGear > gear) ++upShifts;
            gear = car.CurrentGear;
            highest = std::max(highest, gear);
        });
        const float limit = WheelRpmLimitKmh(car, radius);
        std::printf("car %d: 0-100 %.2f s, top %.1f km/h (gearing allows %.1f), top gear %d\n", id,
                    reached100, top, limit, highest);
        EXPECT_GE(reached100, 3.0f);
        EXPECT_LE(reached100, 12.0f);
        const int topGear = static_cast<int>(car.AllGearsRatio.size()) - 2;
        EXPECT_FALSE(skipped);
        EXPECT_EQ(gear, topGear);
        EXPECT_GE(upShifts, topGear);
        EXPECT_LE(top, limit * 1.03f);
        EXPECT_GE(top, 150.0f);
    }
}

// The foot brake from 100 km/h stops the car in 30-70 m, straight.
TEST_F(DrivingFixture, BrakingFromHundredStopsStraight) {
    for (int id : kCarIds) {
        SCOPED_TRACE(id);
        CarController& car = Build(id, -500.0f + 30.0f * id);
        Settle();
        Launch(car, 100.0f);
        Run(0.3f);
        Launch(car, 100.0f);
        const engine::Vector3 start = Position(car);
        Drive(car, [](CarController&) {
            Inputs in;
            in.brake = true;
            return in;
        });
        float stoppedAt = -1.0f;
        Run(8.0f, [&](float t) {
            if (stoppedAt < 0.0f && Kmh(car) < 0.2f) stoppedAt = t;
        });
        const float distance = glm::length(Position(car) - start);
        std::printf("car %d: braking 100-0 in %.1f m, %.2f s\n", id, distance, stoppedAt);
        ASSERT_GE(stoppedAt, 0.0f);
        EXPECT_GT(distance, 30.0f);
        EXPECT_LT(distance, 70.0f);
        EXPECT_GT(car.transform().forward().z, std::cos(glm::radians(15.0f)));  // no spin
    }
}

// A handbrake pull with full steer at 70 km/h throws the tail out.
TEST_F(DrivingFixture, HandbrakeWithFullSteerAtSeventySlides) {
    for (int id : kCarIds) {
        SCOPED_TRACE(id);
        CarController& car = Build(id, -500.0f + 40.0f * id);
        Settle();
        Launch(car, 70.0f);
        Run(0.3f);
        Launch(car, 70.0f);
        Drive(car, [](CarController&) {
            Inputs in;
            in.horizontal = 1.0f;
            in.handbrake = true;
            return in;
        });
        float largest = 0.0f;
        Run(2.5f, [&](float) { largest = std::max(largest, std::fabs(car.VelocityAngle)); });
        std::printf("car %d: handbrake slide %.1f deg\n", id, largest);
        EXPECT_GT(largest, 30.0f);
    }
}

// At 250 km/h a car hits a barrier and stays on its side of it.
TEST_F(DrivingFixture, AtTwoHundredFiftyTheCarDoesNotPassThroughABarrier) {
    auto& barrier = engine::GameObject::Create("Barrier");
    barrier.transform().SetPosition(engine::Vector3(-150.0f, 0.6f, 0.0f));
    barrier.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3(700.0f, 1.2f, 0.3f));
    for (int id : kCarIds) {
        SCOPED_TRACE(id);
        CarController& car = Build(id, -480.0f + 60.0f * id, -60.0f);
        int contacts = 0;
        car.CollisionAction.AddListener("count",
                                        [&](CarController&, const engine::Collision&) { ++contacts; });
        Settle(0.5f);
        Launch(car, 250.0f);
        float furthest = -1e9f;
        Run(2.0f, [&](float) { furthest = std::max(furthest, Position(car).z); });
        EXPECT_LT(furthest, 0.0f);
        EXPECT_GE(contacts, 1);
        engine::GameObject::Destroy(car.gameObject());
        engine.Step();
    }
}

// From 100 km/h the brakes stop every car in the same distance whatever was pressed before:
// coasting, or straight from full throttle onto the brake key (the throttle axis going negative)
// or onto the foot brake button. The throttle's torque must not keep driving the wheels.
TEST_F(DrivingFixture, BrakingFromHundredTakesTheSameDistanceAfterFullThrottle) {
    struct Case {
        const char* name;
        float throttleBefore;
        Inputs braking;
    };
    const Case cases[] = {
        {"coast, then foot brake", 0.0f, {0.0f, 0.0f, true, false}},
        {"full throttle, then foot brake", 1.0f, {0.0f, 0.0f, true, false}},
        {"full throttle, then brake key", 1.0f, {0.0f, -1.0f, false, false}},
    };
    for (int id : kCarIds) {
        float distances[3] = {};
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(fmt::format("car {}, {}", id, cases[k].name));
            CarController& car = Build(id, -500.0f + 30.0f * id);
            Settle();
            const float throttle = cases[k].throttleBefore;
            Drive(car, [throttle](CarController&) { return Throttle(throttle); });
            Launch(car, 100.0f);
            Run(0.5f);
            Launch(car, 100.0f);
            const engine::Vector3 start = Position(car);
            const Inputs braking = cases[k].braking;
            Drive(car, [braking](CarController&) { return braking; });
            float stoppedAt = -1.0f;
            // Where it first stands: held on the brake key, a stopped car goes on into reverse.
            Run(10.0f, [&](float t) {
                if (stoppedAt >= 0.0f || Kmh(car) >= 0.2f) return;
                stoppedAt = t;
                distances[k] = glm::length(Position(car) - start);
            });
            EXPECT_GE(stoppedAt, 0.0f);
            EXPECT_LT(distances[k], 70.0f);
            engine::GameObject::Destroy(car.gameObject());
            engine.Step();
        }
        std::printf(
            "car %d: 100-0 in %.1f m coasting, %.1f m from full throttle (foot brake), %.1f m (brake key)\n",
            id, distances[0], distances[1], distances[2]);
        EXPECT_NEAR(distances[1], distances[0], distances[0] * 0.05f) << "car " << id;
        EXPECT_NEAR(distances[2], distances[0], distances[0] * 0.05f) << "car " << id;
    }
}

// A handbrake pull locks the rear wheels, but the gearbox follows the road speed: through a second
// of handbrake from 62 km/h, and half a second of throttle after it, every car stays in no lower a
// gear than the same car coasting down to about the speed the pull left it with (before, the
// locked wheels took the box down to first within a tenth of a second, and the engine hit the
// limiter when they let go).
TEST_F(DrivingFixture, AHandbrakePullKeepsTheGearOfTheRoadSpeed) {
    for (int id : kCarIds) {
        SCOPED_TRACE(fmt::format("car {}", id));
        int gears[2] = {};
        float speeds[2] = {};
        for (int pull = 1; pull >= 0; --pull) {
            CarController& car = Build(id, -500.0f + 30.0f * id, -990.0f);
            Settle();
            // Full throttle up through the gears to 62 km/h.
            Drive(car, [](CarController&) { return Throttle(1.0f); });
            for (int frame = 0; frame < 12 * 60 && Kmh(car) < 62.0f; ++frame) engine.Step();
            ASSERT_GE(Kmh(car), 62.0f);
            Drive(car, [pull](CarController&) {
                Inputs in;
                in.handbrake = pull == 1;
                return in;
            });
            int lowest = car.CurrentGear;
            if (pull == 1) {
                Run(1.0f, [&](float) { lowest = std::min(lowest, car.CurrentGear); });
                speeds[1] = Kmh(car);
                // Letting go with the throttle open: the wheels spin up again, the box stays.
                Drive(car, [](CarController&) { return Throttle(1.0f); });
                Run(0.5f, [&](float) { lowest = std::min(lowest, car.CurrentGear); });
            } else {
                // Coasting, down to a little under the speed the pull came to (the two boxes
                // shift down near the same speed, not at the same frame).
                for (int frame = 0; frame < 20 * 60 && Kmh(car) > speeds[1] - 3.0f; ++frame) {
                    engine.Step();
                    lowest = std::min(lowest, car.CurrentGear);
                }
            }
            gears[pull] = lowest;
            if (pull == 0) speeds[0] = Kmh(car);
            engine::GameObject::Destroy(car.gameObject());
            engine.Step();
        }
        std::printf(
            "car %d: from 62 km/h, lowest gear %d in a 1 s handbrake pull and 0.5 s of throttle after it "
            "(%.0f "
            "km/h at the release), gear %d coasting to %.0f km/h\n",
            id, gears[1], speeds[1], gears[0], speeds[0]);
        EXPECT_GE(gears[1], gears[0]);
    }
}

// The six cars on a flat road: standing, accelerating, braking, sliding and hitting a wall, then
// the gearbox, assist and countdown rules one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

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
    barrier.transform().SetPosition(engine::Vector3(-300.0f, 0.6f, 0.0f));
    barrier.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3(400.0f, 1.2f, 0.3f));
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

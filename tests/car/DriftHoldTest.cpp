// Every car in a held drift: a scripted driver gets to speed, throws the tail out (handbrake
// flick, or power-over on the rear-driven cars), holds the slide with counter-steer proportional to
// the slide angle and throttle, then lets it straighten. Every car must hold 20-60 degrees above
// 40 km/h for at least five seconds and drive on straight afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "DrivingFixture.h"
#include "tools/drift/DriftHoldDriver.h"

using namespace driving;

namespace {

struct DriftCase {
    int carId;
    DriftKick kick;
    int direction;
    float targetAngle;
};

std::string Name(const DriftCase& c) {
    const char* kick = c.kick == DriftKick::Handbrake   ? "handbrake"
                       : c.kick == DriftKick::PowerOver ? "power"
                                                        : "lift";
    return "car " + std::to_string(c.carId) + ", " + kick + (c.direction > 0 ? ", left" : ", right") + ", " +
           std::to_string(static_cast<int>(c.targetAngle)) + " deg";
}

}  // namespace

TEST_F(DrivingFixture, EveryCarHoldsADriftForFiveSecondsAndStraightensAfter) {
    const DriftCase cases[] = {
        {1, DriftKick::Handbrake, 1, 35.0f},  {1, DriftKick::Handbrake, -1, 25.0f},
        {2, DriftKick::Handbrake, 1, 35.0f},  {2, DriftKick::PowerOver, -1, 45.0f},
        {3, DriftKick::Handbrake, -1, 35.0f}, {3, DriftKick::PowerOver, 1, 45.0f},
        {4, DriftKick::Handbrake, 1, 35.0f},  {4, DriftKick::Handbrake, -1, 25.0f},
        {5, DriftKick::Handbrake, -1, 35.0f}, {5, DriftKick::PowerOver, 1, 45.0f},
        {6, DriftKick::Handbrake, 1, 35.0f},  {6, DriftKick::PowerOver, -1, 45.0f},
        {7, DriftKick::Handbrake, -1, 35.0f}, {7, DriftKick::PowerOver, 1, 45.0f},
        {8, DriftKick::Handbrake, 1, 35.0f},  {8, DriftKick::PowerOver, -1, 45.0f},
    };
    for (const DriftCase& c : cases) {
        SCOPED_TRACE(Name(c));
        CarController& car = Build(c.carId, -500.0f, -850.0f);
        Settle();
        DriftHoldSettings settings;
        settings.kick = c.kick;
        settings.direction = c.direction;
        settings.targetAngle = c.targetAngle;
        settings.holdSeconds = 9.0f;
        DriftHoldDriver driver(settings);
        Drive(car, [&driver](CarController& driven) {
            const DriftInputs in = driver.Drive(driven, engine::Time::deltaTime());
            Inputs out;
            out.horizontal = in.horizontal;
            out.vertical = in.vertical;
            out.brake = in.brake;
            out.handbrake = in.handbrake;
            return out;
        });

        float held = 0.0f, run = 0.0f, sum = 0.0f, mean = 0.0f, wrongSide = 0.0f;
        bool started = false;
        // Until four seconds after the driver lets the slide go (or 30 s at most).
        for (int frame = 0; frame < 30 * 60; ++frame) {
            engine.Step();
            const DriftHoldDriver::Phase phase = driver.phase();
            if (phase == DriftHoldDriver::Phase::Recover) {
                if (driver.phaseTime() >= 4.0f) break;
                continue;
            }
            if (phase == DriftHoldDriver::Phase::Hold) started = true;
            const float angle =
                static_cast<float>(c.direction) * car.VelocityAngle;  // > 0: the slide asked for
            if (started && angle < -10.0f) wrongSide += 1.0f / 60.0f;
            if (started && angle >= 20.0f && angle <= 60.0f && car.SpeedInHour() > 40.0f) {
                run += 1.0f / 60.0f;
                sum += angle / 60.0f;
                if (run > held) {
                    held = run;
                    mean = sum / run;
                }
            } else {
                run = sum = 0.0f;
            }
        }
        std::printf("%s: held %.2f s at %.1f deg; after: %.1f deg, %.0f km/h\n", Name(c).c_str(), held, mean,
                    car.VelocityAngle, car.SpeedInHour());
        EXPECT_EQ(driver.phase(), DriftHoldDriver::Phase::Recover);
        EXPECT_GE(held, 5.0f);
        EXPECT_EQ(wrongSide, 0.0f);  // no snap the other way while holding
        // Recovered: straight again and still going.
        EXPECT_LT(std::fabs(car.VelocityAngle), 5.0f);
        EXPECT_GT(car.SpeedInHour(), 25.0f);
        engine::GameObject::Destroy(car.gameObject());
        engine.Step();
    }
}

// A player at the keyboard holding a slide: the arrow keys and space, only down or up, pressed by
// a hand that sees the car 120 to 180 ms late and taps no shorter than 60 ms. The keys go
// through the engine's input (the axes' smoothing) and the car's input component, as in the game.
#include <gtest/gtest.h>

#include <cstdio>

#include "DrivingFixture.h"
#include "car/input/PlayerControl.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tools/drift/KeyboardDrifter.h"

using namespace driving;

namespace {

struct KeyCase {
    int carId;
    DriveType drive;
    int direction;
    float reaction;
};

struct KeyRun {
    float held = 0.0f;  // longest run at 20-60 degrees above 40 km/h, seconds
    float shortestTap = 1e9f;
    int taps = 0;
};

}  // namespace

struct KeyboardDriftTest : DrivingFixture {
    engine::InputSystem& input = engine.AddSystem<engine::InputSystem>();
    KeyboardDrifter* player_ = nullptr;  // the hand on the keys, while a run lasts
    CarController* car_ = nullptr;

    KeyboardDriftTest() {
        input.AddDevice([this] {
            if (!player_ || !car_) return;
            player_->Drive(*car_, engine::Time::deltaTime());
            player_->Press(engine::Input::state());
        });
    }

    KeyRun Run(const KeyCase& c) {
        CarController& car = Build(c.carId, -500.0f, -850.0f);
        EXPECT_EQ(car.CarConfig.DriveType, c.drive) << "car " << c.carId;
        car.gameObject().AddComponent<PlayerControl>();
        Settle();
        KeyboardDrifterSettings settings = KeyboardDrifter::PlayerFor(c.drive);
        settings.direction = c.direction;
        settings.reactionSeconds = c.reaction;
        settings.minTapSeconds = 0.06f;
        KeyboardDrifter player(settings);
        player_ = &player;
        car_ = &car;
        KeyRun r;
        float run = 0.0f;
        float down[2] = {0.0f, 0.0f};  // how long left, right have been down
        bool pressedInHold[2] = {false, false};
        for (int frame = 0; frame < 25 * 60 && player.phase() != KeyboardDrifter::Phase::Recover; ++frame) {
            engine.Step();
            const KeyboardKeys& k = player.keys();
            const bool inHold = player.phase() == KeyboardDrifter::Phase::Hold;
            const bool isDown[2] = {k.left, k.right};
            for (int i = 0; i < 2; ++i) {
                if (isDown[i]) {
                    if (down[i] == 0.0f) pressedInHold[i] = inHold;
                    down[i] += 1.0f / 60.0f;
                } else {
                    // A whole press made while holding the slide.
                    if (down[i] > 0.0f && pressedInHold[i] && inHold)
                        r.shortestTap = std::min(r.shortestTap, down[i]);
                    down[i] = 0.0f;
                }
            }
            const float angle = static_cast<float>(c.direction) * car.VelocityAngle;
            const bool holding = player.phase() == KeyboardDrifter::Phase::Hold;
            if (holding && angle >= 20.0f && angle <= 60.0f && car.SpeedInHour() > 40.0f) {
                run += 1.0f / 60.0f;
                r.held = std::max(r.held, run);
            } else {
                run = 0.0f;
            }
        }
        r.taps = player.taps();
        player_ = nullptr;
        car_ = nullptr;
        engine::Input::state().ResetAll();
        engine::GameObject::Destroy(car.gameObject());
        engine.Step();
        return r;
    }
};

// The keys reach the car only through the axes, and the hand keeps to its shortest tap.
TEST_F(KeyboardDriftTest, KeysDriveTheCarThroughTheAxesWithHumanTaps) {
    const KeyRun r = Run({2, DriveType::RWD, 1, 0.15f});
    std::printf("car 2 by keys: held %.2f s, %d presses, shortest steering tap %.3f s\n", r.held, r.taps,
                r.shortestTap);
    EXPECT_GT(r.held, 1.0f);  // the slide did start and hold a while
    EXPECT_GT(r.taps, 5);     // held by tapping, not by one long press
    EXPECT_GE(r.shortestTap, 0.06f - 1e-4f);
}

// Every car held by the keyboard player at 20-60 degrees above 40 km/h for five seconds, both
// ways round, at the quick, the usual and the slow end of a player's reaction time.
TEST_F(KeyboardDriftTest, EveryCarHoldsAKeyboardDriftForFiveSeconds) {
    // Each player drives as the car wants it (KeyboardDrifter::PlayerFor): the throttle tapped on
    // the rear-driven cars, steady on the four-wheel-driven ones, held down on the front-driven one.
    const struct {
        int carId;
        DriveType drive;
    } cars[] = {
        {1, DriveType::FWD}, {2, DriveType::RWD}, {3, DriveType::RWD}, {4, DriveType::AWD},
        {5, DriveType::RWD}, {6, DriveType::AWD}, {7, DriveType::RWD}, {8, DriveType::RWD},
    };
    for (const auto& car : cars)
        for (float reaction : {0.12f, 0.15f, 0.18f})
            for (int direction : {1, -1}) {
                const KeyRun r = Run({car.carId, car.drive, direction, reaction});
                std::printf("car %d, %s, reaction %.2f s: held %.2f s\n", car.carId,
                            direction > 0 ? "left" : "right", reaction, r.held);
                EXPECT_GE(r.held, 5.0f) << "car " << car.carId << (direction > 0 ? " left" : " right")
                                        << ", reaction " << reaction << " s";
            }
}

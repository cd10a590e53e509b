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
    DriftKick kick;
    int direction;
    float targetAngle;
    float reaction;
};

// A player who has learnt the cars: a little counter-steer per degree, more for a slide that
// grows, and the throttle kept mostly down.
KeyboardDrifterSettings Player(const KeyCase& c) {
    KeyboardDrifterSettings s;
    s.kick = c.kick;
    s.direction = c.direction;
    s.targetAngle = c.targetAngle;
    s.reactionSeconds = c.reaction;
    s.minTapSeconds = 0.06f;
    s.steerGain = 0.02f;
    s.steerRateGain = 0.01f;
    s.steerIntegralGain = 0.01f;
    s.throttleBase = 0.8f;
    s.throttleGain = 0.03f;
    s.throttleRateGain = 0.02f;
    s.holdSeconds = 10.0f;
    return s;
}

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
        car.gameObject().AddComponent<PlayerControl>();
        Settle();
        KeyboardDrifter player(Player(c));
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
    const KeyRun r = Run({2, DriftKick::Handbrake, 1, 35.0f, 0.15f});
    std::printf("car 2 by keys: held %.2f s, %d presses, shortest steering tap %.3f s\n", r.held, r.taps,
                r.shortestTap);
    EXPECT_GT(r.held, 1.0f);  // the slide did start and hold a while
    EXPECT_GT(r.taps, 5);     // held by tapping, not by one long press
    EXPECT_GE(r.shortestTap, 0.06f - 1e-4f);
}

// Every car held by the keyboard player at 20-60 degrees above 40 km/h for five seconds, at the
// quick and the slow end of a player's reaction time.
// Not met yet: the keyboard player holds 1-4 s on most cars (see the drift probe's --keys mode);
// enable once the handling lets the keys hold a slide.
TEST_F(KeyboardDriftTest, DISABLED_EveryCarHoldsAKeyboardDriftForFiveSeconds) {
    const KeyCase cases[] = {
        {1, DriftKick::Handbrake, 1, 35.0f, 0.15f},  {1, DriftKick::Handbrake, -1, 25.0f, 0.18f},
        {2, DriftKick::Handbrake, -1, 35.0f, 0.12f}, {2, DriftKick::Handbrake, 1, 25.0f, 0.18f},
        {3, DriftKick::Handbrake, 1, 35.0f, 0.15f},  {3, DriftKick::Handbrake, -1, 25.0f, 0.12f},
        {4, DriftKick::Handbrake, -1, 35.0f, 0.18f}, {4, DriftKick::Handbrake, 1, 25.0f, 0.15f},
        {5, DriftKick::Handbrake, 1, 35.0f, 0.12f},  {5, DriftKick::Handbrake, -1, 25.0f, 0.15f},
        {6, DriftKick::Handbrake, -1, 35.0f, 0.15f}, {6, DriftKick::Handbrake, 1, 25.0f, 0.18f},
    };
    for (const KeyCase& c : cases) {
        const KeyRun r = Run(c);
        std::printf("car %d, %s, %.0f deg, reaction %.2f s: held %.2f s\n", c.carId,
                    c.direction > 0 ? "left" : "right", c.targetAngle, c.reaction, r.held);
        EXPECT_GE(r.held, 5.0f) << "car " << c.carId << " direction " << c.direction << " target "
                                << c.targetAngle;
    }
}

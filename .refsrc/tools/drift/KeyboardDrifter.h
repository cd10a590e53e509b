#pragma once
// A player at the keyboard holding a slide: arrow keys for steering and throttle, space for the
// handbrake, each key only down or up. The player sees the car a reaction time late (the slide
// angle and how fast it grows), wants some amount of counter-steer and throttle, and gets it by
// tapping: a key goes down or up only after it has been in its state for the shortest tap a
// hand makes. The keys go into the engine's input like a real keyboard's, so the axes' smoothing
// and the car's steering rate lie between the fingers and the wheels, as in the game.
#include <deque>

#include "car/definition/DriveType.h"
#include "tools/drift/DriftHoldDriver.h"

namespace engine {
class InputState;
}

struct KeyboardKeys {
    bool left = false, right = false, up = false, down = false, handbrake = false;
};

struct KeyboardDrifterSettings {
    int direction = 1;  // +1: a left-hand slide (the velocity to the right of the nose)
    DriftKick kick = DriftKick::Handbrake;
    float entryKmh = 75.0f;
    float targetAngle = 35.0f;
    float kickAngle = 8.0f;         // the kick keys come up once the slide is this deep (as seen)
    float kickSeconds = 1.5f;       // ... or after this long
    float reactionSeconds = 0.15f;  // what the player acts on is this old
    float minTapSeconds = 0.06f;    // a key stays down, and up, at least this long
    float steerGain = 0.05f;        // wanted steer per degree of slide-angle error
    float steerRateGain = 0.015f;   // ... per degree per second the slide grows
    float steerIntegralGain = 0.02f;
    float steerBias = 0.0f;  // steer the hold starts from (learnt per car; < 0: into the turn)
    float throttleBase = 0.6f;
    float throttleGain = 0.03f;
    float throttleRateGain = 0.01f;
    float minKmh = 45.0f;  // below this the throttle key goes down whatever the angle
    float holdSeconds = 12.0f;
    bool awdThrottleFeeds = true;  // whether power on a four-wheel-driven car deepens the slide
};

class KeyboardDrifter {
public:
    using Phase = DriftHoldDriver::Phase;

    explicit KeyboardDrifter(KeyboardDrifterSettings settings = {}) : settings_(settings) {}

    // How a player who knows the car drives it by keys, aiming at 35 degrees: on a rear-driven
    // car tapping the throttle more while the slide is short and less while it grows; with four
    // driven wheels a steady part of the throttle; on a front-driven car the throttle held down
    // and the slide held with the arrows alone.
    static KeyboardDrifterSettings PlayerFor(DriveType drive);

    // One frame: looks at the car (through the reaction delay) and decides which keys are down.
    const KeyboardKeys& Drive(const CarController& car, float dt);
    // Reports the keys into the input state (the arrows and space), as the window would.
    void Press(engine::InputState& input) const;

    const KeyboardKeys& keys() const { return keys_; }
    Phase phase() const { return phase_; }
    float phaseTime() const { return phaseTime_; }
    KeyboardDrifterSettings& settings() { return settings_; }
    // Key presses so far (left, right and up together).
    int taps() const { return taps_; }

private:
    struct Seen {
        float time, angle, kmh;
    };
    // A key level (-1, 0, 1 for the steering pair; 0, 1 for the throttle) that follows a wanted
    // amount by tapping: the time-average of the level tracks the wanted value.
    struct TapKey {
        int level = 0;
        float held = 1.0f;  // seconds in this level
        float debt = 0.0f;  // wanted minus given, integrated
        int Follow(float wanted, float dt, float minTap, int lowest, int highest);
    };
    void Enter(Phase phase);

    KeyboardDrifterSettings settings_;
    KeyboardKeys keys_;
    Phase phase_ = Phase::Launch;
    float phaseTime_ = 0.0f;
    float time_ = 0.0f;
    std::deque<Seen> seen_;
    float steerIntegral_ = 0.0f;
    TapKey steer_, throttle_;
    int taps_ = 0;
};

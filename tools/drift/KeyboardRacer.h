#pragma once
// A player at the keyboard racing along a road: arrow keys only, each down or up. The player sees
// the car a reaction time late, looks at a point of the lane a little ahead (further the faster
// the car goes), wants as much steering as it takes to turn towards it and as much speed as the
// bend ahead allows (lifting, and braking when well over it), and gets both by tapping: a key
// goes down or up only after it has been in its state for the shortest tap a hand makes. The
// keys go into the engine's input like a real keyboard's, so the axes' smoothing and the car's
// speed-dependent steering lie between the fingers and the wheels, as in the game.
#include <deque>

#include "engine/math/Types.h"
#include "tools/drift/KeyboardDrifter.h"

class WaypointCircuit;

struct KeyboardRacerSettings {
    float laneOffset = 0.0f;           // metres right of the route: the line the player keeps to
    float reactionSeconds = 0.15f;     // what the player acts on is this old
    float minTapSeconds = 0.06f;       // a key stays down, and up, at least this long
    float lookAheadSeconds = 0.7f;     // the point looked at, in seconds of travel ...
    float minLookAhead = 8.0f;         // ... and metres at least
    float steerPerDegree = 0.06f;      // wanted steer per degree between the nose and that point
    float steerPerMetre = 0.08f;       // ... and per metre off the line
    float steerPerSlideDegree = 0.0f;  // counter-steer per degree the car slides
    float liftSlideDegrees = 8.0f;     // sliding more than this, the throttle key stays up
    float cruiseKmh = 130.0f;
    float lateralGrip = 4.0f;   // m/s² the player asks of the tyres in a bend
    float deceleration = 4.0f;  // m/s² the player counts on braking for one
    float brakeOverKmh = 8.0f;  // this much over the speed for the bend ahead, the brake goes on
};

class KeyboardRacer {
public:
    KeyboardRacer(WaypointCircuit& route, KeyboardRacerSettings settings = {});

    // One frame: looks at the car (through the reaction delay) and decides which keys are down.
    const KeyboardKeys& Drive(const CarController& car, float dt);
    // Reports the keys into the input state (the arrows), as the window would.
    void Press(engine::InputState& input) const;

    const KeyboardKeys& keys() const { return keys_; }
    // Distance along the route to the point beside the car.
    float routeDistance() const { return routeDistance_; }
    // Metres right of the line beside the car (as the player last saw it).
    float offLine() const { return offLine_; }
    // The speed the bend ahead allows, as the player last judged it (km/h).
    float wantedKmh() const { return wantedKmh_; }
    // Key presses so far (left, right and up together).
    int taps() const { return taps_; }

private:
    struct Seen {
        float time;
        engine::Vector3 position, forward;
        float speed;  // m/s
        float slide;  // degrees, the velocity to the right of the nose
    };
    // A key level (-1, 0, 1 for the steering pair; 0, 1 for the throttle) that follows a wanted
    // amount by tapping: the time-average of the level tracks the wanted value.
    struct TapKey {
        int level = 0;
        float held = 1.0f;  // seconds in this level
        float debt = 0.0f;  // wanted minus given, integrated
        int Follow(float wanted, float dt, float minTap, int lowest, int highest);
    };
    engine::Vector3 LinePoint(float distance) const;
    float SpeedFor(float speed) const;  // m/s the bends ahead allow

    WaypointCircuit* route_;
    KeyboardRacerSettings settings_;
    KeyboardKeys keys_;
    float time_ = 0.0f;
    float routeDistance_ = 0.0f;
    float offLine_ = 0.0f;
    float wantedKmh_ = 0.0f;
    bool started_ = false;
    std::deque<Seen> seen_;
    TapKey steer_, throttle_;
    int taps_ = 0;
};

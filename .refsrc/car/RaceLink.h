#pragma once
// The race in progress, as the layers below the race controller see it: the cameras follow its
// player car, the cars ask whether the countdown is over and whose upgrades they carry, route
// progress and the out-of-bounds volume ask whether it is paused, which car is the player's, and
// tell it that the race ended or the player left the road.
//
// The race controller (race/, above car/ and road/) implements it and provides it as a service
// on the engine (Provide<RaceLink>(*this, this)), so it is gone with its owner. Each virtual's own
// body is the answer while no race is provided: what a scene opened on its own, or a test, needs.
#include <optional>

#include "engine/math/Types.h"

namespace engine {
class GameObject;
}

// How the player's car is moving this frame: what a following camera needs.
struct CarMotion {
    engine::Vector3 position{0.0f};
    engine::Vector3 forward{0.0f, 0.0f, 1.0f};
    engine::Vector3 velocity{0.0f};  // metres per second
};

class RaceLink {
public:
    virtual ~RaceLink() = default;

    // The player's car now; empty while the race has none (the cameras then wait).
    virtual std::optional<CarMotion> PlayerCarMotion() const { return std::nullopt; }
    // `car` is the race's player car. Unset: it carries the player's input component (UserControl).
    virtual bool IsPlayerCar(const engine::GameObject& car) const;
    // The countdown is over. Unset: every car counts as started.
    virtual bool RaceIsStarted() const { return true; }
    // The race is paused (time stands still or a revive is pending). Unset: time scale 0.
    virtual bool InPause() const;
    // Laps of the race about to be driven.
    virtual int LapsCount() const { return 1; }
    // The car chosen for the race, whose upgrades every car on the road applies (0: none).
    virtual int RaceCarId() const { return 0; }
    // The race's shadow setting (the cheap blob shadows under the cars). Unset: wanted.
    virtual bool Shadows() const { return true; }
    // Runs the race's end-of-race callbacks. Unset: nothing.
    virtual void EndRace() {}
    // The player's car fell off the road. Unset: nothing.
    virtual void PlayerOutOfBounds() {}

    // The race provided on the current engine, or null.
    static RaceLink* Current();
    // The race provided, or the answers above when there is none.
    static RaceLink& CurrentOrDefault();
    // The one question "is this the player's car?": `object` or one of its parents is the race's
    // player car. Triggers hit by a wheel or the body and route progress on the car root agree.
    static bool IsPlayer(const engine::GameObject& object);
    static bool Paused() { return CurrentOrDefault().InPause(); }
};

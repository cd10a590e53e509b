/*
 * Holds the answers given when no race is provided, and the lookup that lets callers ask without
 * checking for null first.
 */
#include "car/RaceLink.h"

#include "car/input/UserControl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

bool RaceLink::IsPlayerCar(const engine::GameObject& car) const {
    return car.GetComponent<UserControl>() != nullptr;
}

bool RaceLink::InPause() const {
    return engine::Time::timeScale() == 0.0f;
}

RaceLink* RaceLink::Current() {
    return engine::FindService<RaceLink>();
}

RaceLink& RaceLink::CurrentOrDefault() {
    // Stateless: every answer of the base is the no-race answer.
    static RaceLink none;
    // The service is looked up on each call, so a race that has gone is not remembered here.
    RaceLink* race = Current();
    return race ? *race : none;
}

bool RaceLink::IsPlayer(const engine::GameObject& object) {
    const RaceLink& race = CurrentOrDefault();
    // Starts at the object itself and climbs to the root, so a wheel's child object counts as its
    // car.
    for (const engine::GameObject* o = &object; o != nullptr; o = o->parentObject())
        if (race.IsPlayerCar(*o)) return true;
    return false;
}

#pragma once
// The next race's parameters, as the menus leave them before the track scene loads and the race
// controller reads them when it wakes. One record per engine (WorldLoading::Current()), so it
// stays across scene loads and a new engine (a test) starts from the initial values below.
//
// What each entry writes: a career race GameMode Carrer, the track's traffic and multiplier; a
// custom race GameMode Custom, its difficulty's traffic and multiplier and ConsumeCustomTicket; an
// event race GameMode Event, the event's traffic and drift difficulty, the track's multiplier,
// ConsumeEventTicket and the event's TrackMode. All of them copy Shadows, TrackMode and the scene
// name from the track first.
#include <string>

#include "car/GameMode.h"
#include "car/MaxTrafficCars.h"

class CarPreset;
namespace GameBalance {
class DriftDifficultySettings;
class MultiplierSettings;
class RegimeSettings;
}  // namespace GameBalance

struct WorldLoading {
    std::string PlayerName = "Player";
    std::string BotName = "Bot";
    ::CarPreset* PlayerCar = nullptr;  // the chosen car's definition (a loaded asset)
    int AIsCount = 0;                  // opponents; nothing sets it
    std::string LoadingSceneName = "Track1";
    int LapsCount = 1;
    GameBalance::RegimeSettings* RegimeSettings = nullptr;  // not read by the race
    int GameMode = 0;                                       // a ::GameMode value
    int TrackMode = 0;  // a TrackMode value (Standard 1 ... SilverGates 5); 0 plays as Standard
    bool Shadows = true;
    int MaxTrafficCars = 10;  // a ::MaxTrafficCars value; the initial 10 has no name
    float TrackMultiplier = 1.0f;
    int ConsumeCustomTicket = 0;  // id of the custom-race ticket to spend, 0 for none
    bool ConsumeEventTicket = false;
    // The drift-end grace time of an event race; null: the drift regime's default.
    GameBalance::DriftDifficultySettings* DriftDifficultySettings = nullptr;

    bool HasLoadingParams() const { return PlayerCar != nullptr; }
    // The chosen car's multiplier thresholds; null without a car or when it has none of its own.
    GameBalance::MultiplierSettings* MultiplierSettings() const;

    // The current engine's record.
    static WorldLoading& Current();
};

#pragma once
// What the menus call to prepare and start a race: each entry fills the next race's record
// (WorldLoading) for its kind of race, and LoadTrack loads the track's scene through the loading
// screen, with an interstitial advert first.
#include <functional>
#include <string>

#include "car/MaxTrafficCars.h"
#include "road/TrackMode.h"

class CarPreset;
namespace GameBalance {
class DriftDifficultySettings;
}

namespace Orrindale::Kestova {

class TrackData;

class Loading {
public:
    static void SelectCar(CarPreset* car);
    // A career race: the track's traffic and multiplier, no tickets.
    static void CarrerTrack(const TrackData& track);
    // A custom race at a difficulty of the track's table; spends the track's ticket.
    static void CustomTrack(const TrackData& track, int difficulty);
    // An event race: the event's traffic and drift difficulty, the track's multiplier, the event's
    // mode (after the track's own); spends an event ticket.
    static void EventTrack(const TrackData& track, TrackMode mode,
                           GameBalance::DriftDifficultySettings* drift, ::MaxTrafficCars traffic);

    // Loads the record's scene through the loading screen, an interstitial advert first. While a
    // load is on the screen the request is refused ("Loading in process!") before anything is
    // arranged, so no advert plays for a load that will not happen.
    static void LoadTrack();
    // The track's selection only (the record keeps the rest), then LoadTrack().
    static void LoadTrack(const TrackData& track);
    // Any scene the same way, advert first: what the save system reloads after a sign-out.
    static void LoadScene(const std::string& sceneName);

    // What shows the interstitial before a load and runs the continuation when it closes: the
    // advert manager's interstitial (ShowInterstitial) unless another is set for the current engine.
    using Interstitial = std::function<void(std::function<void()> continuation)>;
    static void SetInterstitial(Interstitial show);
    static void ShowInterstitial(std::function<void()> continuation);

private:
    static void SelectTrack(const TrackData& track);
};

}  // namespace Orrindale::Kestova

/*
 * Fills the shared WorldLoading record for the next race and starts scene loads with an
 * interstitial in front. A career, custom or event entry writes the race's kind, traffic,
 * multiplier and tickets, and SelectTrack adds the scene, shadows and mode; LoadTrack then reads
 * the scene from the record, so an entry has to come first. LoadScene installs the interstitial as
 * the loading screen's hook before it starts the load.
 */
#include "meta/Loading.h"

#include "car/WorldLoading.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "meta/CustomRaceMultiplier.h"
#include "road/TrackData.h"
#include "services/adverts/library/AdManager.h"
#include "services/adverts/library/Interstitial.h"
#include "ui/base/LoadingScreenUI.h"

namespace Orrindale::Kestova {

namespace {

// The adverts' interstitial, per engine.
struct InterstitialService {
    // Empty until SetInterstitial is called; LoadScene then falls back to ShowInterstitial.
    Loading::Interstitial show;
};

}  // namespace

void Loading::ShowInterstitial(std::function<void()> continuation) {
    // The advert manager hands out the real advert only when one is loaded and its interval has
    // passed; otherwise one that closes at once. Without adverts the load goes on now.
    auto* adverts = engine::FindService<Fennmark::Adverts::AdManager>();
    if (adverts == nullptr) {
        continuation();
        return;
    }
    adverts->GetInterstitialAd(std::move(continuation)).Show();
}

void Loading::SetInterstitial(Interstitial show) {
    // Setting an empty function brings the default back. A load already arranged keeps the
    // function it copied.
    engine::Engine::Current().Services().Get<InterstitialService>().show = std::move(show);
}

void Loading::SelectCar(CarPreset* car) {
    WorldLoading::Current().PlayerCar = car;
}

// Writes TrackMode as well, so a caller wanting another mode has to set it afterwards.
void Loading::SelectTrack(const TrackData& track) {
    WorldLoading& w = WorldLoading::Current();
    w.Shadows = track.Shadows;
    w.TrackMode = static_cast<int>(track.Mode);
    w.LoadingSceneName = track.Scene;
}

void Loading::CarrerTrack(const TrackData& track) {
    WorldLoading& w = WorldLoading::Current();
    w.GameMode = static_cast<int>(::GameMode::Carrer);
    w.MaxTrafficCars = static_cast<int>(track.TrafficDensity);
    w.TrackMultiplier = track.Multiplier;
    // The record outlives a race, so the fields a career race does not use are reset too;
    // otherwise a ticket or drift setting left by an earlier custom or event race would carry
    // over.
    w.DriftDifficultySettings = nullptr;
    w.ConsumeCustomTicket = 0;
    w.ConsumeEventTicket = false;
    SelectTrack(track);
}

void Loading::CustomTrack(const TrackData& track, int difficulty) {
    WorldLoading& w = WorldLoading::Current();
    w.GameMode = static_cast<int>(::GameMode::Custom);
    if (const CustomRaceMultiplier* table = track.Multipliers.get()) {
        // Clamp leaves a valid difficulty unchanged, so a difference means it was outside the
        // table.
        if (difficulty != table->Clamp(difficulty))
            engine::Log::Warning("Custom race difficulty " + std::to_string(difficulty) + " of " +
                                 track.Name + " is not in its table; difficulty " +
                                 std::to_string(table->Clamp(difficulty)) + " is raced.");
        w.MaxTrafficCars = static_cast<int>((*table)[difficulty]);
        w.TrackMultiplier = table->MultiplierByIndex(difficulty);
    } else {
        // No table: the race is what a career race on the track would be.
        engine::Log::Warning("Track " + track.Name +
                             " has no custom-race difficulties; its own traffic and multiplier are raced.");
        w.MaxTrafficCars = static_cast<int>(track.TrafficDensity);
        w.TrackMultiplier = track.Multiplier;
    }
    w.DriftDifficultySettings = nullptr;
    // The ticket is named by the track's id, with 0 standing for none in the other kinds of race.
    w.ConsumeCustomTicket = track.Id;
    w.ConsumeEventTicket = false;
    SelectTrack(track);
}

void Loading::EventTrack(const TrackData& track, TrackMode mode, GameBalance::DriftDifficultySettings* drift,
                         ::MaxTrafficCars traffic) {
    WorldLoading& w = WorldLoading::Current();
    w.GameMode = static_cast<int>(::GameMode::Event);
    w.MaxTrafficCars = static_cast<int>(traffic);
    w.TrackMultiplier = track.Multiplier;
    w.DriftDifficultySettings = drift;
    w.ConsumeCustomTicket = 0;
    w.ConsumeEventTicket = true;
    // Has to come before the mode is set below, because SelectTrack would overwrite it with the
    // track's own.
    SelectTrack(track);
    // The event's mode, not the track's.
    w.TrackMode = static_cast<int>(mode);
}

void Loading::LoadTrack() {
    LoadScene(WorldLoading::Current().LoadingSceneName);
}

void Loading::LoadScene(const std::string& sceneName) {
    // Checked before the hook is replaced, so a refused request leaves the running load's
    // arrangements alone.
    if (const LoadingScreenUI* screen = LoadingScreenUI::Instance(); screen != nullptr && screen->IsShown()) {
        engine::Log::Error("Loading in process!");
        return;
    }
    Interstitial show = engine::Engine::Current().Services().Get<InterstitialService>().show;
    if (!show) show = ShowInterstitial;
    // The hook is kept by the loading screen after this function returns, so it captures the
    // function by value.
    LoadingScreenUI::BeforeLoadScene() = [show](std::function<void()> continuation) {
        show(std::move(continuation));
    };
    LoadingScreenUI::LoadScene(sceneName);
}

void Loading::LoadTrack(const TrackData& track) {
    // Race kind, traffic, multiplier and tickets stay as the last entry left them.
    SelectTrack(track);
    LoadTrack();
}

}  // namespace Orrindale::Kestova

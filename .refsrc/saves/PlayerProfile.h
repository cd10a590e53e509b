#pragma once
// The static facade over the current profile: the queries and updates the rest of the game uses.
// Every operation acts on CurrentProfile, which start-up makes current before any menu runs.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/CallbackList.h"
#include "saves/Profile.h"

namespace engine {
class SettingsStore;
}

namespace Orrindale::Kestova::Saves {

class PlayerProfile {
public:
    // Makes `profile` current, empties the track-record cache, loads the tutorial flags from the
    // settings store, then invokes OnProfileChange.
    static void SetCurrentProfile(std::shared_ptr<Profile> profile);
    static const std::shared_ptr<Profile>& CurrentProfile() { return S().current; }
    static Profile& Current() { return *S().current; }
    static engine::CallbackList<>& OnProfileChange() { return S().onProfileChange; }
    static std::map<std::uint16_t, ProfileRecords>& TrackRecords() { return S().trackRecords; }

    // The store that holds the device-wide flags ("Tutorials", "Trackers", "Tracker.PlayTime.Last");
    // the process-wide store unless a test sets another (nullptr restores the default).
    static void SetSettingsStore(engine::SettingsStore* store);
    static engine::SettingsStore& Settings();
    static void LoadTutorials();
    static void SaveTutorials();
    static void LoadTrackers();
    static void SaveTrackers();

    static std::uint16_t& LastCarId() { return S().current->LastCarId; }
    static std::uint64_t& Coins() { return S().current->Coins; }
    static std::uint64_t& GoldBars() { return S().current->GoldBars; }
    static std::uint32_t& Spins() { return S().current->Wheelspins.Spins; }
    static std::uint32_t& TotalSpinsUsed() { return S().current->Wheelspins.TotalUsed; }
    static ProfileTrackers& Trackers() { return S().current->Trackers; }
    static ProfileTutorials& Tutorials() { return S().current->Tutorials; }
    static ProfileDailyTasks& DailyTasks() { return S().current->DailyTasks; }
    static ProfileWheelspins& Wheelspins() { return S().current->Wheelspins; }

    // The entry for (track, car), appended zeroed when missing.
    static ProfileRecords& FindRecords(std::uint16_t track, std::uint16_t car);
    // The track's aggregate over every car, computed on a miss and cached.
    static ProfileRecords& FindRecords(std::uint16_t track);
    // Applies one race to the car's entry and to the track's aggregate; returns which track
    // records it improved.
    static NewRecords UpdateRecords(std::uint16_t track, std::uint16_t car, const RaceStats& stats);
    static NewRecords UpdateRecords(ProfileRecords& record, const RaceStats& stats);

    static void AddUnlockedCar(std::uint16_t id);
    static void AddUnlockedTrackCategory(std::uint16_t id);
    static void AddUnlockedTrack(std::uint16_t id);
    static bool HasUnlockedCar(std::uint16_t id);
    static bool HasUnlockedTrackCategory(std::uint16_t id);
    static bool HasUnlockedTrack(std::uint16_t id);

    static ProfileCarCustomization& GetCustomization(const CarPreset* car);
    static ProfileCarCustomizationOnWay* FindCustomizationOnWay(const CarPreset* car);
    static ProfileCarCustomizationOnWay& GetCustomizationOnWay(const CarPreset* car);

    static ProfileTrophies* FindTrophies(std::uint16_t trackId);
    static ProfileTrophies& GetTrophies(std::uint16_t trackId);
    static bool HasBronzeTrophies(int amount);
    static bool HasTrophies(int amount);

    static void ResetNewDailyTasks();

    static ProfilePendingUnlock* FindPendingUnlock(ProfileUnlockType type);
    static ProfilePendingUnlock* FindPendingUnlock(std::uint32_t id, ProfileUnlockType type);
    static void RemovePendingUnlock(const ProfilePendingUnlock* unlock);

    static bool HasCoins(std::uint32_t amount) { return S().current->Coins >= amount; }
    static bool HasGoldBars(std::uint32_t amount) { return S().current->GoldBars >= amount; }

    static bool HasCustomRaceTicket(std::int32_t id);
    static void AddCustomRaceTicket(std::int32_t id);
    static void RemoveCustomRaceTicket(std::int32_t id);

    static ProfileCarUpgrades* FindCarUpgrades(std::uint16_t id);
    static std::uint8_t CarUpgradeLevel(std::uint16_t id, CarTuningType type);
    static int ScoreMultiplierUpgrade(std::uint16_t id);
    static ProfileCarUpgrade* FindCarUpgrade(std::uint16_t id, CarTuningType type);
    static void AddCarUpgrade(std::uint16_t carId, CarTuningType type, std::uint8_t stage, float duration);
    static void RemoveCarUpgrade(const ProfileCarUpgrade* upgrade);
    static void RemoveCarUpgrade(std::uint16_t carId, CarTuningType type);
    static ProfileCarUpgrades& AddCarUpgrades(std::uint16_t carId);

    static bool HasTrackEventTicket() { return S().current->TrackEventTicket; }
    static void GiveTrackEventTicket() { S().current->TrackEventTicket = true; }
    static void ConsumeTrackEventTicket() { S().current->TrackEventTicket = false; }

private:
    static ProfileRecords CalculateTrackRecord(std::uint16_t track);

    // The current profile and what hangs on it belong to the engine (a service with defaults):
    // a new engine starts with no profile, no cached records, no listeners and the default store.
    struct State {
        std::shared_ptr<Profile> current;
        std::map<std::uint16_t, ProfileRecords> trackRecords;
        engine::CallbackList<> onProfileChange;
        engine::SettingsStore* settings = nullptr;
    };
    static State& S();
};

}  // namespace Orrindale::Kestova::Saves

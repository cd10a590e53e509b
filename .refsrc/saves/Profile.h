#pragma once
// Everything the game remembers about one player. Exactly one profile is current at a time
// (PlayerProfile); the save file writes and reads it field by field.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "saves/Guid.h"
#include "saves/ProfileData.h"

namespace Orrindale::Kestova::Saves {

class Profile {
public:
    Profile() = default;
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // A profile owned by the signed-in play-services user `id`.
    static std::shared_ptr<Profile> OnlineProfile(const std::string& id);
    // A profile owned by the device's unique identifier.
    static std::shared_ptr<Profile> OfflineProfile();

    // Sets the owner and the directory of the profile's file: named after the owner inside the
    // data directory's "profiles" directory, so that no owner id can name one of the data
    // directory's own files. Not created here. An owner id that is not one safe path component
    // is mapped to one (see DirectoryNameFor).
    void SetUserId(const std::string& userId);

    // Restarts the profile in place: currencies, unlocks, records, trophies, goals, spins and
    // installed looks go; tires, free coins, daily bonus, pending unlocks, tickets, upgrades,
    // parts on the way, race-event fields and identity stay.
    void Clear();

    // The owner id itself when it is safe as a single path component (letters, digits, "-_.",
    // not "." or "..", at most 64 bytes); otherwise "+" followed by the hex of its bytes, which
    // no safe id can look like. A name that would be longer than a file system allows becomes
    // "#" and a 128-bit hash (engine::FileNames::Bounded); its directory then keeps the full id
    // in the file "owner-id".
    static std::string DirectoryNameFor(const std::string& userId);
    static constexpr const char* kProfilesDirectory = "profiles";
    static constexpr const char* kOwnerFile = "owner-id";
    // The owner ids of the device's own (offline) profiles found in the data directory, in the
    // current layout and the earlier one.
    static std::vector<std::string> DeviceProfileOwners();

    // Pass-through to Wheelspins.
    std::uint32_t& Spins() { return Wheelspins.Spins; }
    std::uint32_t& TotalSpinsUsed() { return Wheelspins.TotalUsed; }
    std::uint8_t& FreeSpinsClaimed() { return Wheelspins.FreeSpinsClaimed; }
    std::int64_t& FreeSpinsLastClaimAt() { return Wheelspins.FreeSpinsLastClaimAt; }

    Guid PlayerId;
    std::int64_t Created = 0;
    std::uint64_t TimePlayed = 0;
    std::uint64_t Coins = 0;
    std::uint64_t GoldBars = 0;
    std::uint16_t LastCarId = 0;
    std::uint8_t Tires = 0;
    float TireHealth = 0.0f;
    float FreeTireCountdown = 0.0f;
    std::uint8_t FreeCoinsClaimed = 0;
    std::int64_t FreeCoinsLastClaimAt = 0;
    std::uint16_t DailyBonusDays = 0;
    std::int64_t DailyBonusLastAt = 0;
    std::uint8_t DailyBonusRewardsClaimed = 0;
    std::uint8_t DailyBonusDoublesClaimed = 0;
    std::uint16_t DailyBonusTotalRewardsClaimed = 0;
    std::uint16_t DailyBonusTotalDoublesClaimed = 0;
    ProfileTrackers Trackers;    // kept in the settings store, not in the file
    ProfileTutorials Tutorials;  // kept in the settings store, not in the file
    ProfileDailyTasks DailyTasks;
    ProfileWheelspins Wheelspins;
    bool TrackEventTicket = false;
    std::int64_t FirstEventAt = std::numeric_limits<std::int64_t>::min();  // not yet scheduled
    ProfileTrackEvent PreviousEvent;
    ProfileTrackEvent CurrentEvent;
    ProfileTrackEvent NextEvent;
    std::vector<ProfilePurchase> UnlockedCars;
    std::vector<ProfilePurchase> UnlockedTrackCategories;
    std::vector<ProfilePurchase> UnlockedTracks;
    RecordList<ProfileRecords> Records;
    ProfileStatisticsList Statistics;
    std::vector<ProfilePurchase> Purchases;
    RecordList<ProfileCarCustomization> CarCustomizations;
    std::map<std::uint16_t, ProfileTrophies> Trophies;
    RecordList<ProfilePendingUnlock> PendingUnlocks;
    std::vector<std::int32_t> CustomRaceTickets;
    RecordList<ProfileCarUpgrades> CarUpgrades;
    RecordList<ProfileCarUpgrade> PendingCarUpgrades;
    RecordList<ProfileCarCustomizationOnWay> CarCustomizationsOnWay;
    std::int64_t SavedAt = 0;
    std::string UserId;
    std::filesystem::path PersistDirectory;
    // Run-time only: where earlier versions of the game kept this owner's files (straight in the
    // data directory); they are moved into PersistDirectory when first needed. Empty if none.
    std::filesystem::path LegacyDirectory;

    // Run-time only, never stored.
    std::int32_t InitialMainMenuScreen = 0;
    std::uint32_t LastCategoryId = 0;
    std::int32_t FocusTrack = 0;
    std::uint32_t FocusCategory = 0;
    std::uint8_t PendingTires = 0;
    bool ShowDailyBonus = true;

    std::vector<ProfileCarCustomizationIds> CarCustomizationsIds;
    std::vector<ProfileCarCustomizationIdsOnWay> CarCustomizationsIdsOnWay;

    bool DisableAdverts = false;
    bool UnlockContent = false;
};

}  // namespace Orrindale::Kestova::Saves

/*
 * Checks the static player-profile interface against one current profile that each test builds
 * afresh. The calls under test look up or create entries in that profile's lists, and the tests
 * then read the same lists through P() to see what was really stored. Time comes from a pinned
 * clock, and tutorial and tracker flags go through a settings store in a temporary directory, so
 * results don't depend on the machine. The data directory, the store and the clock have to be set
 * before the first profile is installed.
 */
#include "saves/PlayerProfile.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/SettingsStore.h"
#include "saves/SaveClock.h"
#include "tests/support/TempDir.h"

using namespace Orrindale::Kestova::Saves;

namespace {

// Members are destroyed in reverse order, so the engine goes first, then the store, and the
// temporary directory last, when nothing uses its files any longer.
class PlayerProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::DataDirectory::SetPath(dir.Path());
        store.SetDirectory(dir.Path());
        PlayerProfile::SetSettingsStore(&store);
        SaveClock::Pin(1'700'000'000);
        // Comes last because an offline profile takes its id and directory from the data
        // directory, and installing a profile reads the tutorial flags from the settings store.
        PlayerProfile::SetCurrentProfile(Profile::OfflineProfile());
    }
    // Asks for the current profile on each call, since a test may install another one and a kept
    // reference would then name the old profile.
    Profile& P() { return PlayerProfile::Current(); }

    testing_support::TempDir dir;
    engine::SettingsStore store;
    engine::Engine engine;  // the current profile is the engine's; it goes before the store
};

TEST_F(PlayerProfileTest, NewProfileHasDefaults) {
    Profile p;
    EXPECT_TRUE(p.PlayerId.IsEmpty());
    // The start value is the lowest int64, not zero, so a plain subtraction from it can overflow.
    EXPECT_EQ(p.FirstEventAt, std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(p.ShowDailyBonus);
    EXPECT_FALSE(p.DisableAdverts);
    EXPECT_FALSE(p.UnlockContent);
    EXPECT_EQ(p.Statistics.size(), 0u);
    EXPECT_EQ(p.CurrentEvent, ProfileTrackEvent{});
}

// A record needs a strictly better value: higher for scores, lower for time. The flags compare
// with the best of all cars on the track, not with the car's own entry.
TEST_F(PlayerProfileTest, FirstRaceSetsEveryNonZeroRecordAndEqualScoreIsNoRecord) {
    ProfileRecords& agg = PlayerProfile::FindRecords(3);
    EXPECT_EQ(agg.TrackId, 3);
    EXPECT_EQ(agg.CarId, 0);
    EXPECT_EQ(agg.Time, 0u);
    EXPECT_TRUE(P().Records.empty());  // the aggregate is not a stored entry

    RaceStats race{100, 500, 61000, 4, 87, 900};
    NewRecords first = PlayerProfile::UpdateRecords(3, 7, race);
    EXPECT_EQ(first, (NewRecords{true, true, true, true, true, true}));
    ASSERT_EQ(P().Records.size(), 1u);
    EXPECT_EQ(P().Records[0]->CarId, 7);
    EXPECT_EQ(P().Records[0]->Time, 61000u);

    // The same race again ties each value, so no flag is set.
    NewRecords same = PlayerProfile::UpdateRecords(3, 7, race);
    EXPECT_EQ(same, NewRecords{});

    // Another car: slower but with a better drift; only the drift is a track record.
    NewRecords other = PlayerProfile::UpdateRecords(3, 8, RaceStats{150, 10, 70000, 1, 10, 1});
    // 150 beats the track's 100, while 70000 is slower than 61000 and the other values are lower.
    // Car 8 still gets its own entry with its time of 70000.
    EXPECT_EQ(other, (NewRecords{true, false, false, false, false, false}));
    EXPECT_EQ(PlayerProfile::FindRecords(3).Time, 61000u);
    EXPECT_EQ(PlayerProfile::FindRecords(3, 8).Time, 70000u);
    EXPECT_EQ(P().Records.size(), 2u);
}

// The aggregate takes the highest drift and the lowest time that isn't zero. Drifts 10, 30 and 20
// give 30; times 0, 5000 and 4000 give 4000, because a time of 0 means no time was set and must
// not win as the fastest.
TEST_F(PlayerProfileTest, TrackAggregateFoldsEveryCarAndIsRebuiltAfterProfileChange) {
    auto profile = Profile::OfflineProfile();
    // Puts entries straight into the list, past UpdateRecords, so the aggregate can only come from
    // folding the stored entries.
    auto add = [&](std::uint16_t car, std::uint32_t drift, std::uint32_t time) {
        auto r = std::make_unique<ProfileRecords>();
        r->TrackId = 1;
        r->CarId = car;
        r->SingleDrift = drift;
        r->Time = time;
        profile->Records.push_back(std::move(r));
    };
    add(1, 10, 0);
    add(2, 30, 5000);
    add(3, 20, 4000);
    PlayerProfile::SetCurrentProfile(profile);
    EXPECT_EQ(PlayerProfile::FindRecords(1).SingleDrift, 30u);
    EXPECT_EQ(PlayerProfile::FindRecords(1).Time, 4000u);
}

TEST_F(PlayerProfileTest, UnlocksAndUnlockContent) {
    EXPECT_FALSE(PlayerProfile::HasUnlockedCar(5));
    // The flag makes a car count as unlocked although the list has no entry for it.
    P().UnlockContent = true;
    EXPECT_TRUE(PlayerProfile::HasUnlockedCar(5));
    P().UnlockContent = false;
    PlayerProfile::AddUnlockedCar(5);
    PlayerProfile::AddUnlockedTrack(2);
    PlayerProfile::AddUnlockedTrackCategory(9);
    EXPECT_TRUE(PlayerProfile::HasUnlockedCar(5));
    EXPECT_TRUE(PlayerProfile::HasUnlockedTrack(2));
    // Tracks and categories have separate id ranges, so category 9 doesn't unlock track 9.
    EXPECT_FALSE(PlayerProfile::HasUnlockedTrack(9));
    EXPECT_TRUE(PlayerProfile::HasUnlockedTrackCategory(9));
    EXPECT_EQ(P().UnlockedCars[0].Timestamp, 1'700'000'000);
}

// Both checks ask for at least the given number, so 0 is met by an empty profile. GetTrophies
// creates a missing entry, while FindTrophies returns null and adds nothing.
TEST_F(PlayerProfileTest, TrophyCounts) {
    EXPECT_TRUE(PlayerProfile::HasBronzeTrophies(0));
    EXPECT_TRUE(PlayerProfile::HasTrophies(0));
    EXPECT_EQ(PlayerProfile::FindTrophies(4), nullptr);
    PlayerProfile::GetTrophies(4).Bronze = true;
    PlayerProfile::GetTrophies(4).Silver = true;
    PlayerProfile::GetTrophies(5).Gold = true;
    EXPECT_TRUE(PlayerProfile::HasBronzeTrophies(1));
    // Each medal counts by itself: gold on track 5 doesn't imply bronze there. That leaves one
    // bronze and three trophies in total, held in two entries.
    EXPECT_FALSE(PlayerProfile::HasBronzeTrophies(2));
    EXPECT_TRUE(PlayerProfile::HasTrophies(3));
    EXPECT_FALSE(PlayerProfile::HasTrophies(4));
    EXPECT_EQ(P().Trophies.size(), 2u);
}

TEST_F(PlayerProfileTest, UpgradesInProgressKeepStageAndStartWhenAddedAgain) {
    PlayerProfile::AddCarUpgrade(3, CarTuningType::Braking, 1, 60.0f);
    // Moves the clock by 100 seconds so that a restarted upgrade would show in StartedAt.
    SaveClock::Pin(1'700'000'100);
    // Adding the same car and type again replaces only the duration: 60 becomes 10, while stage 1
    // and the first start time stay.
    PlayerProfile::AddCarUpgrade(3, CarTuningType::Braking, 4, 10.0f);
    ASSERT_EQ(P().PendingCarUpgrades.size(), 1u);
    const ProfileCarUpgrade* u = PlayerProfile::FindCarUpgrade(3, CarTuningType::Braking);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Stage, 1);
    EXPECT_EQ(u->StartedAt, 1'700'000'000);
    EXPECT_EQ(u->Duration, 10.0f);
    EXPECT_EQ(PlayerProfile::FindCarUpgrade(3, CarTuningType::Power), nullptr);
    PlayerProfile::RemoveCarUpgrade(3, CarTuningType::Braking);
    EXPECT_TRUE(P().PendingCarUpgrades.empty());

    // The multiplier is the sum of the car's finished levels, here 2 + 3 = 5, and 0 for a car
    // without an entry. Upgrades in progress are kept in a separate list.
    EXPECT_EQ(PlayerProfile::ScoreMultiplierUpgrade(3), 0);
    ProfileCarUpgrades& levels = PlayerProfile::AddCarUpgrades(3);
    levels.Power = 2;
    levels.Durability = 3;
    EXPECT_EQ(PlayerProfile::CarUpgradeLevel(3, CarTuningType::Durability), 3);
    EXPECT_EQ(PlayerProfile::ScoreMultiplierUpgrade(3), 5);
}

TEST_F(PlayerProfileTest, TicketsPendingUnlocksAndCustomizations) {
    PlayerProfile::AddCustomRaceTicket(4);
    PlayerProfile::AddCustomRaceTicket(4);
    EXPECT_EQ(P().CustomRaceTickets.size(), 1u);
    PlayerProfile::RemoveCustomRaceTicket(4);
    EXPECT_FALSE(PlayerProfile::HasCustomRaceTicket(4));

    auto a = ProfilePendingUnlock::Create();
    a->Id = 2;
    a->Type = ProfileUnlockType::Track;
    auto b = ProfilePendingUnlock::Create();
    b->Id = 3;
    b->Type = ProfileUnlockType::Track;
    P().PendingUnlocks.push_back(std::move(a));
    P().PendingUnlocks.push_back(std::move(b));
    // With only a type given, the first match in list order is returned, so Id 2 comes before Id
    // 3. With an id, both id and type must match.
    EXPECT_EQ(PlayerProfile::FindPendingUnlock(ProfileUnlockType::Track)->Id, 2u);
    ProfilePendingUnlock* three = PlayerProfile::FindPendingUnlock(3, ProfileUnlockType::Track);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(PlayerProfile::FindPendingUnlock(3, ProfileUnlockType::TrackCategory), nullptr);
    PlayerProfile::RemovePendingUnlock(three);
    ASSERT_EQ(P().PendingUnlocks.size(), 1u);
    EXPECT_EQ(P().PendingUnlocks[0]->Id, 2u);

    // A made-up address with no CarPreset behind it. The lookups may use the pointer as a key but
    // must not read through it.
    const CarPreset* car = reinterpret_cast<const CarPreset*>(0x1000);
    ProfileCarCustomization& c = PlayerProfile::GetCustomization(car);
    EXPECT_EQ(&PlayerProfile::GetCustomization(car), &c);
    // Getting a customization creates no entry in the separate on-way list.
    EXPECT_EQ(PlayerProfile::FindCustomizationOnWay(car), nullptr);
    ProfileCarCustomizationOnWay& w = PlayerProfile::GetCustomizationOnWay(car);
    EXPECT_EQ(PlayerProfile::FindCustomizationOnWay(car), &w);
}

TEST_F(PlayerProfileTest, ClearKeepsTiresUpgradesTicketsAndIdentity) {
    Profile& p = P();
    p.PlayerId = Guid::NewGuid();
    Guid id = p.PlayerId;
    p.Coins = 5;
    p.GoldBars = 6;
    p.TimePlayed = 7;
    p.Tires = 4;
    p.Wheelspins.Spins = 3;
    p.DailyTasks.Tasks.push_back(ProfileDailyTask::Create(1));
    p.DailyTasks.Rerolls = 1;
    PlayerProfile::AddUnlockedCar(1);
    PlayerProfile::AddCustomRaceTicket(2);
    PlayerProfile::AddCarUpgrade(1, CarTuningType::Power, 0, 5.0f);
    PlayerProfile::AddCarUpgrades(1);
    PlayerProfile::GetTrophies(1).Gold = true;
    p.Statistics.resize(3);
    p.FirstEventAt = 77;
    p.UnlockContent = true;
    // Moves the clock so that the new creation time can be told from the old one.
    SaveClock::Pin(1'800'000'000);
    p.Clear();
    EXPECT_EQ(p.Created, 1'800'000'000);
    EXPECT_EQ(p.Coins, 0u);
    EXPECT_EQ(p.GoldBars, 0u);
    EXPECT_EQ(p.TimePlayed, 0u);
    EXPECT_TRUE(p.UnlockedCars.empty());
    EXPECT_TRUE(p.Trophies.empty());
    EXPECT_TRUE(p.DailyTasks.Tasks.empty());
    EXPECT_EQ(p.DailyTasks.Rerolls, 0);
    EXPECT_EQ(p.Wheelspins, ProfileWheelspins{});
    EXPECT_EQ(p.Statistics.size(), 0u);
    EXPECT_FALSE(p.UnlockContent);
    EXPECT_EQ(p.Tires, 4);
    EXPECT_EQ(p.CustomRaceTickets.size(), 1u);
    // Upgrades and tickets outlive the reset, even for car 1, whose unlock has just been removed.
    EXPECT_EQ(p.PendingCarUpgrades.size(), 1u);
    EXPECT_EQ(p.CarUpgrades.size(), 1u);
    EXPECT_EQ(p.FirstEventAt, 77);
    EXPECT_EQ(p.PlayerId, id);
}

TEST_F(PlayerProfileTest, TutorialFlagsLiveInTheSettingsStore) {
    // Must be stored before the profile is installed, because that is when the bits are read. 1 |
    // 4 = 5 turns on OpenDailyTasks and GatesEvent.
    store.SetInt("Tutorials", 1 | 4);
    int changes = 0;
    PlayerProfile::OnProfileChange().AddListener("count", [&] { ++changes; });
    PlayerProfile::SetCurrentProfile(Profile::OfflineProfile());
    // The listener refers to a local variable, so it has to be removed before the test returns.
    PlayerProfile::OnProfileChange().RemoveListener("count");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(PlayerProfile::Tutorials().OpenDailyTasks);
    EXPECT_TRUE(PlayerProfile::Tutorials().GatesEvent);
    EXPECT_FALSE(PlayerProfile::Tutorials().LongDriftEvent);
    PlayerProfile::Tutorials().NewDailyTasks = true;
    PlayerProfile::Tutorials().LongDriftEvent = true;
    // Clears NewDailyTasks and saves the remaining flags. LongDriftEvent adds 8, so 5 becomes 13.
    PlayerProfile::ResetNewDailyTasks();
    // A second store on the same directory sees only what reached the disk, not what the first one
    // holds in memory.
    engine::SettingsStore reread(dir.Path());
    EXPECT_EQ(reread.GetInt("Tutorials"), 1 | 4 | 8);

    PlayerProfile::Trackers().PlayTime = true;
    PlayerProfile::Trackers().LastPlayTime = 42;
    PlayerProfile::SaveTrackers();
    engine::SettingsStore again(dir.Path());
    EXPECT_EQ(again.GetInt("Trackers"), 1);
    EXPECT_EQ(again.GetInt("Tracker.PlayTime.Last"), 42);
}

// Plain ids up to 64 characters are used as they are; others become "+" and two hex digits for
// each byte, so "a/b" gives 61, 2f, 62.
TEST_F(PlayerProfileTest, OwnerIdBecomesOneSafeDirectoryName) {
    struct Case {
        std::string id;
        std::string dir;
    } cases[] = {
        {"g12345-AB_c.d", "g12345-AB_c.d"},
        {"..", "+2e2e"},
        {".", "+2e"},
        {"", "+"},
        {"a/b", "+612f62"},
        {"+2e", "+2b3265"},  // looks like a mapped name: mapped too, so names never collide
        {std::string(65, 'a'), "+" + std::string(130, ' ')},
    };
    for (auto& c : cases) {
        std::string got = Profile::DirectoryNameFor(c.id);
        // Only the length is compared here: 1 + 2 * 65 = 131. The spaces in the table just fill
        // the place of the digits.
        if (c.id.size() == 65) {
            EXPECT_EQ(got.size(), 131u);
            continue;
        }
        EXPECT_EQ(got, c.dir) << c.id;
    }
    // The directory stays directly under profiles whatever the id holds, while UserId keeps the
    // text unchanged.
    auto online = Profile::OnlineProfile("../../etc");
    EXPECT_EQ(online->PersistDirectory.parent_path(), dir.Path() / "profiles");
    EXPECT_EQ(online->UserId, "../../etc");
    auto offline = Profile::OfflineProfile();
    EXPECT_EQ(offline->UserId, engine::DataDirectory::DeviceUniqueIdentifier());
    EXPECT_EQ(offline->PersistDirectory, dir.Path() / "profiles" / offline->UserId);
}

}  // namespace

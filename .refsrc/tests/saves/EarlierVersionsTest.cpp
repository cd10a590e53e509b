/*
 * Checks the two ways old player data is brought forward: save files of versions 1 to 7 go through
 * the current reader, and keys of the old settings store are turned into an offline profile.
 * OldFile builds each version's bytes by hand, and its literal values turn up again in the
 * expectations, so the two must change together. Both fixtures use a temporary data directory and
 * a clock pinned to kNow. The first plugs fakes into the save seams; the second derives from it
 * and empties the seams again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/SettingsStore.h"
#include "saves/LegacyProfileMigration.h"
#include "saves/SaveClock.h"
#include "saves/SaveFile.h"
#include "tests/saves/TestSeams.h"
#include "tests/support/TempDir.h"

using namespace Orrindale::Kestova::Saves;
using General::SaveFile;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The pinned clock makes results that depend on the current time exact: a pending upgrade started
// at kNow - 30 with a wait of 100 s must read back with 70 s left.
constexpr std::int64_t kNow = 1'700'000'000;

struct Out {
    Bytes b;
    // n bytes of v, least significant first; past v's eight bytes, zeros.
    void N(std::uint64_t v, int n) {
        // The test on i keeps the shift below 64 bits, beyond which it would be undefined; that is
        // what lets N(0, 32) write plain padding. N(0x1001, 2) appends 0x01, then 0x10.
        for (int i = 0; i < n; ++i) b.push_back(i < 8 ? static_cast<std::uint8_t>(v >> (8 * i)) : 0);
    }
};

// A file of version v with the same content wherever the version has room for it: one goal,
// one of each list entry, a loot block (package 1) and one event slot.
Bytes OldFile(int v) {
    Out o;
    o.b = {'K', 'T', 'V', 'R'};
    o.N(0x1001, 2);
    o.N(static_cast<std::uint64_t>(v), 2);
    o.N(kNow - 60, 8);
    o.N(100000, 4);  // length: readers only use it to bound the statistics count
    // Completes a header of 32 bytes (4 + 2 + 2 + 8 + 4 + 12), the length at which the truncation
    // test makes its first cut.
    o.N(0, 12);
    // The bytes are nonzero so that PlayerId must come back non-empty from version 6 on, while
    // older files have to leave it empty.
    if (v >= 6)
        for (int i = 1; i <= 16; ++i) o.N(static_cast<std::uint64_t>(i), 1);
    o.N(1'600'000'000, 8);   // Created
    o.N(3600, 8);            // TimePlayed
    o.N(500, 8);             // Coins
    if (v >= 5) o.N(25, 8);  // GoldBars
    o.N(4, 2);               // LastCarId
    if (v >= 7) {
        o.N(1, 1);
        o.N(1'690'000'000, 8);
        o.N(0, 5);
    }
    if (v >= 3) {
        o.N(2, 1);
        o.N(0x41200000, 4);  // 10.0f
        o.N(0, 4);
    }
    if (v >= 2) {
        o.N(1'650'000'000, 8);
        o.N(1, 1);
    }
    if (v >= 6) {
        o.N(3, 2);
        o.N(1, 1);
        o.N(0, 1);
        o.N(9, 2);
        o.N(2, 2);
        o.N(1'650'000'500, 8);
    }
    o.N(kNow - 100, 8);  // goals of today
    o.N(1, 1);
    o.N(1, 1);
    if (v >= 2) o.N(0, 2);
    o.N(77, 4);
    o.N(5, 4);
    if (v >= 2) o.N(40, 4);
    o.N(1, 1);
    // One byte answers two questions: the value 2 is expected to read back as both Rewarded and
    // Doubled. Versions 1 to 3 have no such byte, and both must then be false.
    if (v >= 4) o.N(2, 1);
    if (v >= 5) {
        o.N(8, 4);  // spins
        o.N(1'650'000'600, 8);
        o.N(1, 1);
        // Nested lists carry their count in front, so the five numbers 1, 1, 3, 1, 2 must be
        // restored as LootTableState{1, {{3, {2}}}}.
        o.N(1, 4);  // loot: package 1, one drop of weight 3 with symbol 2
        o.N(1, 4);
        o.N(3, 4);
        o.N(1, 4);
        o.N(2, 4);
    }
    if (v >= 7) {
        o.N(5, 2);
        o.N(6, 2);
        o.N(7, 2);
        o.N(0b01, 1);
        o.N(1'690'000'000, 8);
        o.N(0, 1);
        o.N(0, 32);
    }
    // Index.
    o.N(1, 2);  // cars
    o.N(1, 2);  // tracks
    o.N(1, 4);  // records
    // Only the count is written: no entries for these two appear among the lists below, yet the
    // test expects Statistics to hold two.
    o.N(2, 4);  // statistics
    o.N(1, 4);  // purchases
    o.N(1, 2);  // customizations
    // The index takes 32 bytes in every version, with zeros where a version has nothing to count.
    // The counts above make 18. Version 1 pads with 14, versions 2 to 4 add 6 and pad with 8,
    // version 5 adds 5 more and pads with 3, and later ones use two of those three for another
    // count.
    if (v == 1) {
        o.N(0, 14);
    } else {
        o.N(1, 2);  // trophies
        o.N(1, 2);  // categories
        o.N(1, 2);  // pending unlocks
        if (v <= 4) {
            o.N(0, 8);
        } else {
            o.N(1, 1);  // tickets
            o.N(1, 2);  // upgrades
            o.N(1, 2);  // pending upgrades
            if (v == 5) {
                o.N(0, 3);
            } else {
                o.N(1, 2);  // pending customizations
                o.N(0, 1);
            }
        }
    }
    // Lists.
    o.N(3, 2);
    o.N(111, 8);
    o.N(1, 2);
    o.N(112, 8);
    o.N(3, 2);  // record
    o.N(1, 2);
    for (int k = 0; k < 5; ++k) o.N(static_cast<std::uint64_t>(10 + k), 4);
    // Last in the file, but not in ProfileRecords, where it stands before the fifth number; hence
    // the expected order 13, 90, 14.
    o.N(90, 1);
    o.N(40, 2);  // purchase
    o.N(113, 8);
    // The old customization entry is dropped on reading, but its ten bytes must still be consumed,
    // or the lists behind it would be read from the wrong offset.
    if (v <= 5) {
        o.N(3, 2);
        o.N(0x0807060504, 8);
    } else {
        o.N(3, 2);
        for (int k = 1; k <= 6; ++k) o.N(static_cast<std::uint64_t>(k), 1);
        o.N(0, 8);
    }
    if (v >= 2) {
        o.N(1, 2);  // trophy: bronze + silver
        o.N(3, 1);
        o.N(2, 2);  // category
        o.N(114, 8);
        o.N(9, 2);  // pending unlock of track 9
        o.N(1, 1);
    }
    if (v >= 5) {
        o.N(9, 2);  // ticket
        o.N(3, 2);  // upgrades
        for (int k = 1; k <= 5; ++k) o.N(static_cast<std::uint64_t>(k), 1);
        o.N(3, 2);  // pending upgrade
        o.N(1, 1);
        o.N(0, 1);
        o.N(kNow - 30, 8);
    }
    if (v >= 6) {
        o.N(3, 2);
        for (int k = 1; k <= 6; ++k) o.N(static_cast<std::uint64_t>(k), 1);
        o.N(0, 8);
        o.N(1'690'000'000, 8);
        o.N(300, 4);
    }
    return o.b;
}

// The seams are given plain pointers to the fakes, so these are members that live as long as the
// test. Members are destroyed in reverse order, so the engine goes while the fakes and the
// directory still exist.
class EarlierVersionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::DataDirectory::SetPath(dir.Path());
        SaveClock::Pin(kNow);
        SaveSeams::Current().LootTable = &loot;
        SaveSeams::Current().DailyGoals = &goals;
        SaveSeams::Current().Upgrades = &upgrades;
    }
    testing_support::TempDir dir;
    testing_support::FakeLoot loot;
    testing_support::FakeGoals goals;
    testing_support::FakeUpgrades upgrades;
    engine::LogCapture log;
    engine::Engine engine;  // the profile file's plug-ins are the engine's; it goes first
};

TEST_F(EarlierVersionsTest, EachVersionReadsWhatItHasAndKeepsTheRest) {
    for (int v = 1; v <= 7; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        // Assigning fresh values in place resets the counters, so the fixups and restores checked
        // below belong to this version alone, while the pointers in the seams stay valid.
        loot = testing_support::FakeLoot{};
        goals = testing_support::FakeGoals{};
        upgrades = testing_support::FakeUpgrades{};
        Profile p;
        p.Tires = 6;  // as start-up creates it: full tires, event schedule unset
        ASSERT_TRUE(SaveFile::ReadFromBytes(OldFile(v), p));
        EXPECT_EQ(p.SavedAt, kNow - 60);
        EXPECT_EQ(p.Created, 1'600'000'000);
        EXPECT_EQ(p.TimePlayed, 3600u);
        EXPECT_EQ(p.Coins, 500u);
        EXPECT_EQ(p.LastCarId, 4);
        EXPECT_EQ(p.GoldBars, v >= 5 ? 25u : 0u);
        EXPECT_EQ(p.PlayerId.IsEmpty(), v < 6);
        EXPECT_EQ(p.TrackEventTicket, v >= 7);
        EXPECT_EQ(p.FirstEventAt, v >= 7 ? 1'690'000'000 : std::numeric_limits<std::int64_t>::min());
        EXPECT_EQ(p.Tires, v >= 3 ? 2 : 6);
        EXPECT_EQ(p.TireHealth, v >= 3 ? 10.0f : 0.0f);
        EXPECT_EQ(p.FreeCoinsClaimed, v >= 2 ? 1 : 0);
        EXPECT_EQ(p.DailyBonusDays, v >= 6 ? 3 : 0);
        EXPECT_EQ(p.DailyBonusTotalRewardsClaimed, v >= 6 ? 9 : 0);

        ASSERT_EQ(p.DailyTasks.Tasks.size(), 1u);
        const ProfileDailyTask& task = *p.DailyTasks.Tasks[0];
        EXPECT_EQ(task.Id, 77u);
        EXPECT_EQ(task.Progress, 5u);
        EXPECT_TRUE(task.Completed);
        EXPECT_EQ(task.Rewarded, v >= 4);
        EXPECT_EQ(task.Doubled, v >= 4);
        EXPECT_EQ(goals.fixups, 1);
        EXPECT_EQ(goals.fixedWith.size(), v >= 2 ? 1u : 0u);  // version 1 restores with no targets

        EXPECT_EQ(p.Wheelspins.Spins, v >= 5 ? 8u : 0u);
        EXPECT_EQ(p.Wheelspins.TotalUsed, 0u);
        EXPECT_EQ(p.Wheelspins.FreeSpinsClaimed, v >= 5 ? 1 : 0);
        EXPECT_EQ(loot.restores, v >= 5 ? 1 : 0);
        if (v >= 5) {
            EXPECT_EQ(loot.state, (LootTableState{1, {{3, {2}}}}));
        }
        EXPECT_EQ(p.PreviousEvent.EventId, v >= 7 ? 5 : 0);
        EXPECT_EQ(p.PreviousEvent.CategoryId, v >= 7 ? 7 : 0);

        ASSERT_EQ(p.UnlockedCars.size(), 1u);
        EXPECT_EQ(p.UnlockedCars[0], (ProfilePurchase{3, 111}));
        ASSERT_EQ(p.Records.size(), 1u);
        EXPECT_EQ(*p.Records[0], (ProfileRecords{3, 1, 10, 11, 12, 13, 90, 14}));
        EXPECT_EQ(p.Statistics.size(), 2u);
        EXPECT_EQ(p.Purchases.size(), 1u);
        // Customizations before version 6 are dropped: every car reads as stock.
        EXPECT_EQ(p.CarCustomizationsIds.size(), v >= 6 ? 1u : 0u);
        if (v >= 6) {
            EXPECT_EQ(p.CarCustomizationsIds[0], (ProfileCarCustomizationIds{3, 1, 2, 3, 4, 5, 6}));
        }
        EXPECT_EQ(p.Trophies.size(), v >= 2 ? 1u : 0u);
        EXPECT_EQ(p.UnlockedTrackCategories.size(), v >= 2 ? 1u : 0u);
        EXPECT_EQ(p.PendingUnlocks.size(), v >= 2 ? 1u : 0u);
        EXPECT_EQ(p.CustomRaceTickets.size(), v >= 5 ? 1u : 0u);
        EXPECT_EQ(p.CarUpgrades.size(), v >= 5 ? 1u : 0u);
        ASSERT_EQ(p.PendingCarUpgrades.size(), v >= 5 ? 1u : 0u);
        if (v >= 5) {
            EXPECT_EQ(p.PendingCarUpgrades[0]->Duration, 100.0f - 30.0f);  // stage 0 waits 100 s
        }
        EXPECT_EQ(p.CarCustomizationsIdsOnWay.size(), v >= 6 ? 1u : 0u);

        // The next save writes version 8 and reads back the same.
        Bytes again = SaveFile::ToBytes(p);
        EXPECT_EQ(SaveFile::PeekVersion(again), 8);
        // Starts from an empty profile, so whatever matches p can only have come from the bytes.
        Profile q;
        ASSERT_TRUE(SaveFile::ReadFromBytes(again, q));
        EXPECT_EQ(q.Coins, p.Coins);
        EXPECT_EQ(q.Trophies, p.Trophies);
    }
}

// Cuts every version's file at 32 bytes and then every 7 bytes further, always short of the full
// length. Each cut must make the read return false rather than yield a partly filled profile.
TEST_F(EarlierVersionsTest, TruncatedOldFilesFail) {
    for (int v = 1; v <= 7; ++v) {
        Bytes whole = OldFile(v);
        for (std::size_t n = 32; n < whole.size(); n += 7) {
            Profile p;
            EXPECT_FALSE(SaveFile::ReadFromBytes(
                Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)), p))
                << "version " << v << " at " << n;
        }
    }
}

// The base SetUp has to run first: it installs the fakes that are then cleared. The store shares
// the temporary directory with the profile file.
class LegacyMigrationTest : public EarlierVersionsTest {
protected:
    void SetUp() override {
        EarlierVersionsTest::SetUp();
        SaveSeams::Current() = {};  // the migration reads without any feature plugged in
        store.SetDirectory(dir.Path());
    }
    // Reads the file into a new object, so the checks see what reached the disk. A failed read is
    // reported with EXPECT because ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<Profile> ReadOffline() {
        auto p = Profile::OfflineProfile();
        EXPECT_TRUE(SaveFile::ReadFromDisk(*p));
        return p;
    }
    engine::SettingsStore store;
};

// The second argument of Run shows up as the tires of the new profile, and the return value is the
// store's version afterwards.
TEST_F(LegacyMigrationTest, FreshInstallWritesABlankOfflineProfile) {
    EXPECT_EQ(LegacyProfileMigration::Run(store, 5), 2);
    auto p = ReadOffline();
    EXPECT_EQ(p->Coins, 0u);
    EXPECT_EQ(p->LastCarId, 65535);
    EXPECT_EQ(p->Tires, 5);
    EXPECT_EQ(p->Created, kNow);
    EXPECT_TRUE(p->UnlockedCars.empty());
    // A second store on the same directory sees only what was saved, so this proves the version
    // was written out and not just set in memory.
    engine::SettingsStore reread(dir.Path());
    EXPECT_EQ(reread.GetInt("Version"), 2);
    // Nothing happens at the next start.
    EXPECT_EQ(LegacyProfileMigration::Run(store, 5), 2);
}

TEST_F(LegacyMigrationTest, OldKeysBecomeTheProfile) {
    store.SetInt("LastCarId", 2);
    store.SetInt("Coins", 1500);
    // Only 1 and 2 survive: x is no number, 70000 does not fit a 16-bit id, and nothing follows
    // the last comma.
    store.SetString("UnlockedCars", "1,2,x,70000,");
    store.SetString("UnlockedTracks", "1");
    // Single-track keys fold into track 1 only where they improve it.
    store.SetInt("TotalScore", 900);
    store.SetInt("TotalScore_1", 800);
    store.SetInt("BestScore", 10);
    store.SetInt("BestScore_1", 50);
    store.SetFloat("RaceTime", 61.5f);
    store.SetFloat("RaceTime_1", 70.0f);
    store.SetFloat("BestDistance", 0.5f);
    store.SetInt("BestTotalCoins", 33);
    store.SetInt("BestCloseOvertakes_1", 4);
    // The lap keys add nothing to the expected records, yet they must be gone from the store
    // afterwards.
    store.SetFloat("BestLap", 30.0f);
    store.SetString("BestLap_car", "old");
    store.SetFloat("BestDistance_2", 0.25f);
    store.SetInt("CarColorIndex_1_Car", 3);  // not a profile key: stays

    EXPECT_EQ(LegacyProfileMigration::Run(store, 5), 2);
    auto p = ReadOffline();
    EXPECT_EQ(p->LastCarId, 2);
    EXPECT_EQ(p->Coins, 1500u);
    ASSERT_EQ(p->UnlockedCars.size(), 2u);
    EXPECT_EQ(p->UnlockedCars[1], (ProfilePurchase{2, kNow}));
    EXPECT_EQ(p->UnlockedTracks.size(), 1u);
    ASSERT_EQ(p->Records.size(), 2u);
    // Track 1 takes the better of each pair: score 50 over 10, total 900 over 800, time 61.5 s
    // over 70 s, kept as 61500 ms. Distance is kept in hundredths, so 0.5 becomes 50 and 0.25 on
    // track 2 becomes 25.
    EXPECT_EQ(*p->Records[0], (ProfileRecords{0, 1, 50, 900, 61500, 4, 50, 33}));
    EXPECT_EQ(*p->Records[1], (ProfileRecords{0, 2, 0, 0, 0, 0, 25, 0}));
    for (const char* key : {"LastCarId", "Coins", "UnlockedCars", "TotalScore", "TotalScore_1", "BestLap",
                            "BestLap_car", "BestDistance_2", "RaceTime_1"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_TRUE(store.HasKey("CarColorIndex_1_Car"));
}

// The old keys may go only once the profile is on disk. While the write fails, Run must report the
// old version 1 and leave the coins in the store; with the path restored, the same store migrates
// normally.
TEST_F(LegacyMigrationTest, AFailedWriteKeepsTheKeysForTheNextStart) {
    store.SetInt("Version", 1);
    store.SetInt("Coins", 7);
    // The offline profile's directory cannot be created: a file blocks the data directory.
    engine::DataDirectory::SetPath(dir.Path() / "blocked" / "data");
    std::ofstream(dir.Path() / "blocked") << "x";
    engine::LogCapture log;
    EXPECT_EQ(LegacyProfileMigration::Run(store, 5), 1);
    EXPECT_EQ(store.GetInt("Coins"), 7);
    engine::DataDirectory::SetPath(dir.Path());
    EXPECT_EQ(LegacyProfileMigration::Run(store, 5), 2);
    EXPECT_EQ(ReadOffline()->Coins, 7u);
}

// Without a version key the store looks like a fresh install, which would normally write a blank
// profile. Here one with 12345 coins is already there, so Run must still arrive at version 2 but
// leave that file alone.
TEST_F(LegacyMigrationTest, AResetStoreNeverOverwritesAnExistingOfflineProfile) {
    auto existing = Profile::OfflineProfile();
    existing->Coins = 12345;
    ASSERT_TRUE(SaveFile::WriteToDisk(*existing));
    engine::LogCapture log;
    EXPECT_EQ(LegacyProfileMigration::Run(store, 5), 2);
    EXPECT_EQ(ReadOffline()->Coins, 12345u);
}

}  // namespace

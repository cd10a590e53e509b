/*
 * Checks how a player profile turns into bytes and back, and how those bytes reach and leave the
 * disk. The fixture points the data directory at a temporary directory and pins the save clock
 * before a test body runs, so paths and time stamps are predictable. Layout tests fix exact
 * offsets and sizes, while round-trip tests write a profile, read the bytes into a fresh one and
 * compare the two. Fakes set through SaveSeams::Current() supply loot, events, goals, upgrades and
 * car parts, and must be in place before the call that uses them. Disk tests plant files with
 * WriteFile and then look at what SaveFile makes of them.
 */
#include "saves/SaveFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/SettingsStore.h"
#include "saves/FieldSize.h"
#include "saves/SaveClock.h"
#include "saves/SaveFileV8.h"
#include "tests/saves/ProfileCompare.h"
#include "tests/saves/TestSeams.h"
#include "tests/support/TempDir.h"

using namespace Orrindale::Kestova::Saves;
using General::SaveFile;
using Bytes = std::vector<std::uint8_t>;

namespace {

// In seconds. The same value is expected in header bytes 8 to 15 and in the name of a damaged file
// that is kept aside.
constexpr std::int64_t kNow = 1'700'000'000;

// Members are built in the order dir, log, engine and destroyed in reverse, so the directory and
// the log capture outlive the engine. Each test gets a new fixture object.
class SaveFileTest : public ::testing::Test {
protected:
    // The path and the clock are set through static calls, so they have to be set again for each
    // test; a test that unpins the clock does not affect the next one here.
    void SetUp() override {
        engine::DataDirectory::SetPath(dir.Path());
        SaveClock::Pin(kNow);
    }
    // A file that cannot be opened gives an empty vector, the same as an empty file. Comparing
    // against non-empty bytes therefore also proves that the file is still there.
    static Bytes ReadFile(const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), {});
    }
    // Writes straight to the path, past SaveFile, so that a test can plant partial or damaged
    // content. The parent directory must already exist, because a stream does not create it and no
    // error is reported here.
    static void WriteFile(const std::filesystem::path& p, const Bytes& b) {
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    testing_support::TempDir dir;
    engine::LogCapture log;
    engine::Engine engine;  // the profile file's plug-ins are the engine's; it goes first
};

// Little-endian byte builder independent of the writer.
struct Expect {
    // The expected bytes so far. Its size is also the offset of the next field, which the layout
    // test uses for its checkpoints.
    Bytes b;
    // n bytes of v, least significant first; past v's eight bytes, zeros.
    void N(std::uint64_t v, int n) {
        // N(0x0506, 2) appends 06 and then 05. The test on i comes before the shift because
        // shifting a 64-bit value by 64 or more is undefined, and N(0, 48) would get there.
        for (int i = 0; i < n; ++i) b.push_back(i < 8 ? static_cast<std::uint8_t>(v >> (8 * i)) : 0);
    }
    // Appends the bit pattern and not a converted number: 1.0f is 0x3F800000, so it becomes 00 00
    // 80 3F.
    void F(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        N(u, 4);
    }
};

// 247 is the 32-byte header, 207 bytes of fixed sections and 8 bytes for an empty loot block. The
// body length in the header leaves the header itself out: 247 - 32 = 215.
TEST_F(SaveFileTest, EmptyProfileIsExactly247Bytes) {
    Profile p;
    Bytes bytes = SaveFile::ToBytes(p);
    ASSERT_EQ(bytes.size(), 247u);
    EXPECT_EQ(SaveFile::Size(p), 247);
    // Magic, then the endianness word 0x1001 with its low byte first, then version 8 as two bytes.
    const std::uint8_t header[] = {'K', 'T', 'V', 'R', 0x01, 0x10, 8, 0};
    EXPECT_EQ(0, std::memcmp(bytes.data(), header, 8));
    std::int64_t stamp;
    std::memcpy(&stamp, bytes.data() + 8, 8);
    EXPECT_EQ(stamp, kNow);
    EXPECT_EQ(bytes[16] | (bytes[17] << 8), 215);  // body length
    // FirstEventAt defaults to "not scheduled", the smallest i64.
    EXPECT_EQ(bytes[32 + 51 + 7], 0x80);
}

// Gives nearly every stored field its own value, so that two swapped fields change the bytes. The
// size checkpoints stop the test at the first section whose expected length is off, before later
// offsets become meaningless.
TEST_F(SaveFileTest, LayoutIsPackedLittleEndianByteForByte) {
    Profile p;
    for (int i = 0; i < 16; ++i) p.PlayerId.Bytes[i] = static_cast<std::uint8_t>(i + 1);
    p.Created = 0x0102030405060708;
    p.TimePlayed = 2;
    p.Coins = 3;
    p.GoldBars = 4;
    p.LastCarId = 0x0506;
    p.TrackEventTicket = true;
    p.FirstEventAt = -1;
    p.Tires = 9;
    p.TireHealth = 1.0f;
    p.FreeTireCountdown = 2.0f;
    p.FreeCoinsLastClaimAt = 10;
    p.FreeCoinsClaimed = 11;
    p.DailyBonusDays = 12;
    p.DailyBonusRewardsClaimed = 13;
    p.DailyBonusDoublesClaimed = 14;
    p.DailyBonusTotalRewardsClaimed = 15;
    p.DailyBonusTotalDoublesClaimed = 16;
    p.DailyBonusLastAt = 17;
    p.DailyTasks.Timestamp = 18;
    p.DailyTasks.Rerolls = 19;
    p.DailyTasks.Tasks.push_back(ProfileDailyTask::Create(20));
    p.DailyTasks.Tasks[0]->Progress = 21;
    p.DailyTasks.Tasks[0]->Completed = true;
    p.DailyTasks.Tasks[0]->Rewarded = true;
    // Pairs of goal id and target. The target is written into the task record, so goal 20 is
    // expected to carry 22 there.
    p.DailyTasks.FileTargets = {{20, 22}};
    // The last two members are stored the other way round: 25 goes out as eight bytes before 26 as
    // a single byte.
    p.Wheelspins = {23, 24, 26, 25};
    p.UnlockedCars = {{27, 28}};
    auto r = std::make_unique<ProfileRecords>();
    *r = ProfileRecords{1, 2, 3, 4, 5, 6, 7, 8};
    p.Records.push_back(std::move(r));
    p.Trophies[9] = {true, false, true};

    Expect e;
    e.b = {'K', 'T', 'V', 'R'};
    e.N(0x1001, 2);
    e.N(8, 2);
    e.N(kNow, 8);
    // Fixed sections 207, one unlocked car 10, empty loot block 8, one daily task 14, one record
    // 25 and one trophies entry 3, together 267.
    e.N(207 + 10 + 8 + 14 + 25 + 3, 4);
    // Reserved words, which complete the 32-byte header: 4 + 2 + 2 + 8 + 4 + 12.
    e.N(0, 12);
    ASSERT_EQ(e.b.size(), 32u);
    for (int i = 1; i <= 16; ++i) e.N(i, 1);
    e.N(0x0102030405060708, 8);
    e.N(2, 8);
    e.N(3, 8);
    e.N(4, 8);
    e.N(0x0506, 2);
    e.N(1, 1);
    // FirstEventAt is -1, which is eight bytes of FF in two's complement.
    e.N(~0ull, 8);
    // Five zero bytes round the first section up to 64: 16 + 8 + 8 + 8 + 8 + 2 + 1 + 8 + 5. With
    // the header that makes offset 96.
    e.N(0, 5);
    ASSERT_EQ(e.b.size(), 96u);
    e.N(9, 1);
    e.F(1.0f);
    e.F(2.0f);
    ASSERT_EQ(e.b.size(), 105u);
    e.N(10, 8);
    e.N(11, 1);
    ASSERT_EQ(e.b.size(), 114u);
    e.N(12, 2);
    e.N(13, 1);
    e.N(14, 1);
    e.N(15, 2);
    e.N(16, 2);
    e.N(17, 8);
    ASSERT_EQ(e.b.size(), 130u);
    // The daily tasks header takes 12 bytes: time 8, rerolls 1, task count 1 and two zero bytes.
    // The first task therefore starts at 130 + 12 = 142, an offset that other tests use directly.
    e.N(18, 8);
    e.N(19, 1);
    e.N(1, 1);
    e.N(0, 2);
    // One task in 14 bytes: id, progress and target at four bytes each, then the completed and
    // rewarded flags.
    e.N(20, 4);
    e.N(21, 4);
    e.N(22, 4);
    e.N(1, 1);
    e.N(1, 1);
    e.N(23, 4);  // wheelspins
    e.N(24, 4);
    e.N(25, 8);
    e.N(26, 1);
    e.N(0, 4);  // loot: no package, no drops
    e.N(0, 4);
    e.N(0, 48);  // three empty event slots
    // Index.
    e.N(1, 2);  // cars
    e.N(0, 2);  // tracks
    e.N(1, 4);  // records
    e.N(0, 4);  // statistics
    e.N(0, 4);  // purchases
    e.N(0, 2);  // customizations
    e.N(1, 2);  // trophies
    // The seven remaining counts are zero. They bring the index to 32 bytes.
    e.N(0, 2 + 2 + 1 + 2 + 2 + 2 + 1);
    e.N(27, 2);  // unlocked car
    e.N(28, 8);
    e.N(1, 2);  // record: car, track, drifts, time, overtakes, coins, then distance
    e.N(2, 2);
    e.N(3, 4);
    e.N(4, 4);
    e.N(5, 4);
    e.N(6, 4);
    // The record's last member, 8, is written before its seventh, 7, which takes a single byte.
    // Together the fields make 2 + 2 + 5 * 4 + 1 = 25.
    e.N(8, 4);
    e.N(7, 1);
    e.N(9, 2);  // trophies of track 9: bronze | gold
    // One bit for each trophy flag: {true, false, true} sets bits 0 and 2, giving 5.
    e.N(1 | 4, 1);

    EXPECT_EQ(SaveFile::ToBytes(p), e.b);
    EXPECT_EQ(SaveFile::Size(p), static_cast<std::int32_t>(e.b.size()));
}

// The byte sizes every reader and the length formula rely on, as walked from the field
// descriptions, per version where a record changed.
TEST(FieldSizeTest, RecordsHaveTheirFileSizesInEveryVersion) {
    // Pairs a computed size with the number the file format demands. The daily task shows why the
    // version is passed in: it takes 9 bytes in version 1, 13 in version 3 and 14 from version 4
    // to version 8 as tested here.
    struct Case {
        const char* record;
        int version;
        std::size_t size, expected;
    } cases[] = {
        {"Purchase", 8, RecordSize<ProfilePurchase>(), 10},
        {"Records", 8, RecordSize<ProfileRecords>(), 25},
        {"Trophies entry", 8, MapEntrySize<ProfileTrophies>(), 3},
        {"PendingUnlock", 8, RecordSize<ProfilePendingUnlock>(), 3},
        {"CarUpgrades", 8, RecordSize<ProfileCarUpgrades>(), 7},
        {"PendingCarUpgrade", 8, RecordSize<ProfileCarUpgrade>(), 12},
        {"CarCustomization", 8, RecordSize<ProfileCarCustomizationIds>(), 16},
        {"PendingCarCustomization", 8, RecordSize<ProfileCarCustomizationIdsOnWay>(), 28},
        {"RaceEvent", 8, RecordSize<ProfileTrackEvent>(), 16},
        {"DailyTask", 1, RecordSize<DailyGoalRecord>(1), 9},
        {"DailyTask", 3, RecordSize<DailyGoalRecord>(3), 13},
        {"DailyTask", 4, RecordSize<DailyGoalRecord>(4), 14},
        {"DailyTask", 8, RecordSize<DailyGoalRecord>(8), 14},
        {"DailyTasks header", 1, RecordSize<DailyGoalsBlock>(1), 10},
        {"DailyTasks header", 8, RecordSize<DailyGoalsBlock>(8), 12},
        {"Wheelspins", 5, RecordSize<ProfileWheelspins>(5), 13},
        {"Wheelspins", 8, RecordSize<ProfileWheelspins>(8), 17},
        {"empty loot block", 8, RecordSize<LootTableState>(), 8},
        {"fixed sections", 8, V8::FixedLength(), 207},
    };
    // EXPECT and not ASSERT, so one run reports each record whose size is off.
    for (const Case& c : cases) EXPECT_EQ(c.size, c.expected) << c.record << " in version " << c.version;
    // The block has 8 bytes of its own, and each package entry takes 8 plus 4 for each id in it.
    // Three ids give 20, none gives 8, so the total is 36.
    EXPECT_EQ(V8::LootBlockSize({3, {{1, {1, 2, 3}}, {2, {}}}}), 8u + (8 + 12) + 8);
}

// Writes with one set of fakes and reads with partly fresh ones, so that a restored value has to
// come from the bytes.
TEST_F(SaveFileTest, RichProfileReadsBackFieldForField) {
    testing_support::FakeLoot loot;
    loot.state = {2, {{6, {1, 4}}, {3, {}}, {1, {10}}}};
    testing_support::FakeEvents events;
    events.slots[0] = {4, 11, 2, 1'649'913'600, 0b00100111};
    events.slots[1] = {5, 12, 2, 1'650'000'000, 0};
    events.slots[2] = {6, 65535, 3, 1'650'086'400, 0};
    testing_support::FakeGoals goals;
    goals.targets = {{11, 100}, {22, 200}, {33, 300}};
    SaveSeams::Current().LootTable = &loot;
    SaveSeams::Current().RaceEvents = &events;
    SaveSeams::Current().DailyGoals = &goals;

    auto original = testing_support::RichProfile();
    Bytes bytes = SaveFile::ToBytes(*original);
    // For this profile Size comes out 80 bytes above the written length, while in the layout test
    // and for the empty profile the two are equal.
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(SaveFile::Size(*original)) - 40 * 2);

    // An empty loot fake replaces the filled one. Had the same object stayed in place, its state
    // would match even if nothing were restored.
    testing_support::FakeLoot readLoot;
    testing_support::FakeUpgrades upgrades;
    SaveSeams::Current().LootTable = &readLoot;
    SaveSeams::Current().Upgrades = &upgrades;
    Profile copy;
    ASSERT_TRUE(SaveFile::ReadFromBytes(bytes, copy));
    testing_support::ExpectSameStoredFields(*original, copy);
    EXPECT_EQ(copy.SavedAt, kNow);
    EXPECT_EQ(copy.PreviousEvent, events.slots[0]);
    EXPECT_EQ(copy.CurrentEvent, events.slots[1]);
    EXPECT_EQ(copy.NextEvent, events.slots[2]);
    EXPECT_EQ(readLoot.restores, 1);
    EXPECT_EQ(readLoot.state, loot.state);
    EXPECT_EQ(goals.fixups, 1);
    // The goals fake receives the id and target pairs that were stored with the tasks, in file
    // order, and the profile keeps the same list.
    EXPECT_EQ(goals.fixedWith, (std::vector<SaveFileTarget>{{11, 100}, {22, 200}, {33, 300}}));
    EXPECT_EQ(copy.DailyTasks.FileTargets, goals.fixedWith);
    // The remaining wait is recomputed at once, with one "now" for every pending upgrade:
    // stage 3 takes 400 s and was started 1 '700'000'000 - 1'650'000'100 s ago.
    EXPECT_EQ(upgrades.nows, std::vector<std::int64_t>{kNow});
    // 49'999'900 seconds have passed since the start, far more than the 400 needed, so the
    // remaining wait ends at zero and does not go negative.
    EXPECT_EQ(copy.PendingCarUpgrades[0]->Duration, 0.0f);

    // Run-time fields are never stored.
    EXPECT_TRUE(copy.ShowDailyBonus);
    EXPECT_EQ(copy.InitialMainMenuScreen, 0);
}

// Looks are held in memory as references to parts but stored as ids. This test covers the writing
// direction; the profile change test near the end covers the way back.
TEST_F(SaveFileTest, InstalledLooksAreWrittenFromPartReferences) {
    testing_support::FakeParts parts;
    SaveSeams::Current().VisualParts = &parts;
    Profile p;
    auto c = std::make_unique<ProfileCarCustomization>();
    c->Car = parts.FindCar(5);
    c->BodyColor = parts.FindPart(*c->Car, 0, 7);
    c->WingType = parts.FindPart(*c->Car, 4, 20);
    p.CarCustomizations.push_back(std::move(c));
    auto w = std::make_unique<ProfileCarCustomizationOnWay>();
    w->Car = parts.FindCar(9);
    w->DecalsColor = parts.FindPart(*w->Car, 5, 3);
    w->StartedAt = 77;
    w->Duration = 600;
    w->Timer = 5.0f;
    p.CarCustomizationsOnWay.push_back(std::move(w));
    Bytes bytes = SaveFile::ToBytes(p);
    // One installed look adds 16 bytes and one on its way adds 28.
    ASSERT_EQ(bytes.size(), 247u + 16 + 28);

    // With no parts lookup set, reading still succeeds and leaves plain ids in the profile.
    SaveSeams::Current().VisualParts = nullptr;
    Profile copy;
    ASSERT_TRUE(SaveFile::ReadFromBytes(bytes, copy));
    // The car id comes first, then the part ids. A part that was never set is stored as 0.
    EXPECT_EQ(copy.CarCustomizationsIds, (std::vector<ProfileCarCustomizationIds>{{5, 7, 0, 0, 0, 0, 20}}));
    ASSERT_EQ(copy.CarCustomizationsIdsOnWay.size(), 1u);
    EXPECT_EQ(copy.CarCustomizationsIdsOnWay[0].CarId, 9);
    EXPECT_EQ(copy.CarCustomizationsIdsOnWay[0].DecalsColorId, 3);
    EXPECT_EQ(copy.CarCustomizationsIdsOnWay[0].StartedAt, 77);
    EXPECT_EQ(copy.CarCustomizationsIdsOnWay[0].Duration, 600);
}

TEST_F(SaveFileTest, WritingTwiceDiffersOnlyInTheHeaderTime) {
    auto p = testing_support::RichProfile();
    Bytes first = SaveFile::ToBytes(*p);
    SaveClock::Pin(kNow + 3600);
    Bytes second = SaveFile::ToBytes(*p);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Bytes 8 to 15 hold the save time, the one place where the two results may differ.
        if (i >= 8 && i < 16) continue;
        ASSERT_EQ(first[i], second[i]) << "offset " << i;
    }
    EXPECT_NE(0, std::memcmp(first.data() + 8, second.data() + 8, 8));
}

// Shows how far a read gets before it gives up: a wrong magic changes nothing in the profile,
// while an unknown version still delivers the save time.
TEST_F(SaveFileTest, HeaderChecks) {
    Bytes good = SaveFile::ToBytes(*testing_support::RichProfile());

    Bytes badMagic = good;
    badMagic[3] = 'X';
    Profile untouched;
    untouched.Coins = 5;
    untouched.SavedAt = 42;
    EXPECT_FALSE(SaveFile::ReadFromBytes(badMagic, untouched));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Invalid savefile header."));
    EXPECT_EQ(untouched.Coins, 5u);
    EXPECT_EQ(untouched.SavedAt, 42);
    // Two bytes cannot hold a header, so the read has to fail on length before it looks at any
    // field beyond them.
    EXPECT_FALSE(SaveFile::ReadFromBytes(Bytes{'K', 'T'}, untouched));

    Bytes v9 = good;
    // Byte 6 is the low byte of the version. The low byte of kNow is 0, so setting byte 8 to 0x11
    // moves the stamp forward by 17 seconds.
    v9[6] = 9;
    v9[8] = 0x11;  // a different header time, to see it land in SavedAt
    Profile p;
    EXPECT_FALSE(SaveFile::ReadFromBytes(v9, p));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unknown savefile version."));
    std::int64_t stamp;
    std::memcpy(&stamp, v9.data() + 8, 8);
    EXPECT_EQ(p.SavedAt, stamp);
    // Nothing from the body is taken over when the version is unknown.
    EXPECT_EQ(p.Coins, 0u);

    // The endianness word and the reserved words are not checked.
    Bytes odd = good;
    // Byte 4 is the low byte of the endianness word and byte 20 is the first reserved byte.
    odd[4] = 0;
    odd[20] = 0xFF;
    Profile q;
    EXPECT_TRUE(SaveFile::ReadFromBytes(odd, q));
}

TEST_F(SaveFileTest, OnlyByteOneIsTrueAndRewardedThreeIsNeither) {
    Profile p;
    p.TrackEventTicket = true;
    p.DailyTasks.Tasks.push_back(ProfileDailyTask::Create(1));
    p.DailyTasks.Tasks[0]->Completed = true;
    Bytes b = SaveFile::ToBytes(p);
    // Offset 50 in the body is 16 + 4 * 8 + 2: player id, four eight-byte fields and the last car.
    // The check guards the hand-made edits below against a shifted layout.
    ASSERT_EQ(b[32 + 50], 1);
    b[32 + 50] = 2;   // RaceEventTicket
    b[142 + 12] = 2;  // Completed
    // This one byte decides both Rewarded and Doubled, and the value 3 must set neither.
    b[142 + 13] = 3;  // Rewarded
    Profile q;
    ASSERT_TRUE(SaveFile::ReadFromBytes(b, q));
    EXPECT_FALSE(q.TrackEventTicket);
    EXPECT_FALSE(q.DailyTasks.Tasks[0]->Completed);
    EXPECT_FALSE(q.DailyTasks.Tasks[0]->Rewarded);
    EXPECT_FALSE(q.DailyTasks.Tasks[0]->Doubled);
}

// The target is looked up in three steps: goal 1 is known to the goals fake and gets 50, goal 2 is
// found in FileTargets and gets 70, and goal 3 is in neither and gets 0.
TEST_F(SaveFileTest, UnknownDailyGoalWritesItsFileTargetOrZero) {
    testing_support::FakeGoals goals;
    goals.targets = {{1, 50}};
    SaveSeams::Current().DailyGoals = &goals;
    Profile p;
    for (std::uint32_t id : {1u, 2u, 3u}) p.DailyTasks.Tasks.push_back(ProfileDailyTask::Create(id));
    p.DailyTasks.FileTargets = {{2, 70}};
    Bytes b = SaveFile::ToBytes(p);
    ASSERT_FALSE(b.empty());
    auto target = [&](int k) {
        std::uint32_t t;
        // Task k starts at 142 + 14 * k, and its target follows the id and the progress, 8 bytes
        // in. For k = 1 that is offset 164. The copy avoids reading a number from an unaligned
        // address.
        std::memcpy(&t, b.data() + 142 + 14 * k + 8, 4);
        return t;
    };
    EXPECT_EQ(target(0), 50u);
    EXPECT_EQ(target(1), 70u);
    EXPECT_EQ(target(2), 0u);
}

// A value too large for its field is refused, not cut short. ToBytes reports this with an empty
// vector, and WriteToDisk then leaves the existing file as it was.
TEST_F(SaveFileTest, ValuesThatDoNotFitTheirFieldsFailTheWriteAndKeepTheOldFile) {
    auto p = Profile::OfflineProfile();
    p->Coins = 11;
    ASSERT_TRUE(SaveFile::WriteToDisk(*p));
    Bytes old = ReadFile(SaveFile::Filepath(*p));

    struct Case {
        const char* name;
        // Puts one value out of range. The mend function next to it takes it back, so that each
        // case fails for its own reason and not because of an earlier one.
        std::function<void(Profile&)> spoil;
        std::function<void(Profile&)> mend;
    } cases[] = {
        {"custom race tickets", [](Profile& q) { q.CustomRaceTickets.assign(256, 1); },
         [](Profile& q) { q.CustomRaceTickets.clear(); }},
        {"ticket id", [](Profile& q) { q.CustomRaceTickets = {70000}; },
         [](Profile& q) { q.CustomRaceTickets.clear(); }},
        {"negative ticket id", [](Profile& q) { q.CustomRaceTickets = {-1}; },
         [](Profile& q) { q.CustomRaceTickets.clear(); }},
        {"unlocked cars", [](Profile& q) { q.UnlockedCars.assign(65536, {}); },
         [](Profile& q) { q.UnlockedCars.clear(); }},
        {"daily goals",
         [](Profile& q) {
             // The task count is one byte, so 256 is the first number that does not fit.
             for (int i = 0; i < 256; ++i) q.DailyTasks.Tasks.push_back(ProfileDailyTask::Create(1));
         },
         [](Profile& q) { q.DailyTasks.Tasks.clear(); }},
        {"pending unlock id",
         [](Profile& q) {
             auto u = ProfilePendingUnlock::Create();
             // One above 65535, the largest value of two bytes.
             u->Id = 65536;
             q.PendingUnlocks.push_back(std::move(u));
         },
         [](Profile& q) { q.PendingUnlocks.clear(); }},
        {"statistics length", [](Profile& q) { q.Statistics.resize(200'000'000); },
         [](Profile& q) { q.Statistics.clear(); }},
    };
    for (auto& c : cases) {
        c.spoil(*p);
        // The stored file has 11 coins. With 99 in memory, a write that went through by mistake
        // would change the bytes and be noticed.
        p->Coins = 99;
        EXPECT_TRUE(SaveFile::ToBytes(*p).empty()) << c.name;
        EXPECT_FALSE(SaveFile::WriteToDisk(*p)) << c.name;
        EXPECT_EQ(ReadFile(SaveFile::Filepath(*p)), old) << c.name;
        c.mend(*p);
    }
    testing_support::FakeParts parts;
    SaveSeams::Current().VisualParts = &parts;
    // A part id one above the largest value of a byte. It is built by hand because this case is
    // about the width of the field, not about the lookup.
    BasePart wide(256);
    auto custom = std::make_unique<ProfileCarCustomization>();
    custom->Car = parts.FindCar(3);
    custom->WheelsType = &wide;
    p->CarCustomizations.push_back(std::move(custom));
    EXPECT_TRUE(SaveFile::ToBytes(*p).empty()) << "part id";
    p->CarCustomizations.clear();
    // The same profile can be written again once the bad part is gone, which also shows that the
    // cases above were properly undone.
    EXPECT_FALSE(SaveFile::ToBytes(*p).empty());
}

TEST_F(SaveFileTest, DiskRoundTripAndDelete) {
    auto p = testing_support::RichProfile();
    p->SetUserId("player-1");
    EXPECT_FALSE(SaveFile::Exists(*p));
    // Deleting a profile that has no file counts as success.
    EXPECT_TRUE(SaveFile::Delete(*p));
    ASSERT_TRUE(SaveFile::WriteToDisk(*p));
    EXPECT_EQ(SaveFile::Filepath(*p), dir.Path() / "profiles" / "player-1" / "profile.ktvr");
    EXPECT_TRUE(SaveFile::Exists(*p));
    // The temporary file must not outlast a successful write, since a read falls back to it when
    // the main file is missing.
    EXPECT_FALSE(std::filesystem::exists(SaveFile::TemporaryFilepath(*p)));
    Profile copy;
    copy.SetUserId("player-1");
    ASSERT_TRUE(SaveFile::ReadFromDisk(copy));
    testing_support::ExpectSameStoredFields(*p, copy);
    EXPECT_TRUE(SaveFile::Delete(*p));
    EXPECT_FALSE(SaveFile::Exists(*p));
    // With neither file present the read fails and does not hand back an empty profile as if it
    // had been loaded.
    EXPECT_FALSE(SaveFile::ReadFromDisk(copy));
    EXPECT_FALSE(SaveFile::OfflineExists());
    ASSERT_TRUE(SaveFile::WriteToDisk(*Profile::OfflineProfile()));
    EXPECT_TRUE(SaveFile::OfflineExists());
}

// The replace is done by hand, step by step, with the state a crash would leave after each.
TEST_F(SaveFileTest, AnInterruptedWriteLeavesTheOldOrTheNewProfile) {
    auto oldProfile = Profile::OnlineProfile("p");
    oldProfile->Coins = 1;
    ASSERT_TRUE(SaveFile::WriteToDisk(*oldProfile));
    const auto main = SaveFile::Filepath(*oldProfile);
    const auto tmp = SaveFile::TemporaryFilepath(*oldProfile);
    oldProfile->Coins = 2;
    const Bytes next = SaveFile::ToBytes(*oldProfile);

    // Loads a fresh profile for each call, so the number comes from disk and not from memory. It
    // gives -1 when the read fails, which no stored amount here can be confused with.
    auto coinsOnDisk = [&]() -> std::int64_t {
        Profile p;
        p.SetUserId("p");
        return SaveFile::ReadFromDisk(p) ? static_cast<std::int64_t>(p.Coins) : -1;
    };
    std::string error;
    // Step 1: the temporary file is created but only partly written (at every length).
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{31}, std::size_t{32}, next.size() / 2,
                          next.size() - 1}) {
        WriteFile(tmp, Bytes(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_EQ(coinsOnDisk(), 1) << "partial temporary file of " << n << " bytes";
    }
    // Step 2: the temporary file is complete and flushed; the rename has not happened.
    ASSERT_TRUE(engine::AtomicFile::WriteFlushed(tmp, next, error));
    EXPECT_EQ(coinsOnDisk(), 1);
    // Step 3: renamed over the old file.
    ASSERT_TRUE(engine::AtomicFile::Replace(tmp, main, error));
    EXPECT_EQ(coinsOnDisk(), 2);
    EXPECT_FALSE(std::filesystem::exists(tmp));

    // A file replaced by delete-then-move (older builds) may have died between the two: only
    // the complete temporary file is left, and it is used.
    std::filesystem::remove(main);
    WriteFile(tmp, next);
    EXPECT_TRUE(SaveFile::Exists(*oldProfile));
    EXPECT_EQ(coinsOnDisk(), 2);
    ASSERT_TRUE(SaveFile::WriteToDisk(*oldProfile));
    // Writing again restores the main file and clears away the leftover temporary one.
    EXPECT_FALSE(std::filesystem::exists(tmp));
    EXPECT_EQ(coinsOnDisk(), 2);
}

TEST_F(SaveFileTest, UnreadableFileIsKeptAsideBeforeItCanBeOverwritten) {
    auto p = Profile::OnlineProfile("p");
    ASSERT_TRUE(SaveFile::WriteToDisk(*p));
    Bytes damaged = ReadFile(SaveFile::Filepath(*p));
    // The header survives, but the body is now shorter than the length it states, so the read
    // fails.
    damaged.resize(100);
    WriteFile(SaveFile::Filepath(*p), damaged);
    Profile q;
    q.SetUserId("p");
    EXPECT_FALSE(SaveFile::ReadFromDisk(q));
    // The name ends in the clock's time at the moment of the failed read, here the pinned kNow.
    auto aside = dir.Path() / "profiles" / "p" / ("profile.ktvr.bad-" + std::to_string(kNow));
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(ReadFile(aside), damaged);
    // The failed read has already moved the damaged bytes out of reach, so saving the profile
    // afterwards does not destroy them.
    ASSERT_TRUE(SaveFile::WriteToDisk(q));
    EXPECT_EQ(ReadFile(aside), damaged);
}

// Goes through the results of creating the directory: new, already there, blocked by a file, and a
// path that cannot be used.
TEST_F(SaveFileTest, ProfileDirectoryCreation) {
    Profile p;
    p.PersistDirectory = dir.Path() / "a" / "b";
    EXPECT_EQ(SaveFile::CreateProfileDirectory(p), General::SaveFileError::None);
    EXPECT_TRUE(std::filesystem::is_directory(p.PersistDirectory));
    // An existing directory is no error, so the call can be repeated.
    EXPECT_EQ(SaveFile::CreateProfileDirectory(p), General::SaveFileError::None);

    // A file where the directory belongs is not ours to remove: it stays, and nothing is written.
    WriteFile(dir.Path() / "c", Bytes{1});
    p.PersistDirectory = dir.Path() / "c";
    EXPECT_EQ(SaveFile::CreateProfileDirectory(p), General::SaveFileError::DirectoryPathIsFile);
    EXPECT_FALSE(SaveFile::WriteToDisk(p));
    EXPECT_EQ(ReadFile(dir.Path() / "c"), Bytes{1});

    // A file in the way of a parent directory.
    WriteFile(dir.Path() / "f", Bytes{1});
    p.PersistDirectory = dir.Path() / "f" / "g";
    EXPECT_EQ(SaveFile::CreateProfileDirectory(p), General::SaveFileError::DirectoryPathIsFile);
    EXPECT_FALSE(SaveFile::WriteToDisk(p));

    p.PersistDirectory.clear();
    EXPECT_EQ(SaveFile::CreateProfileDirectory(p), General::SaveFileError::InvalidDirectoryPath);
    // A name of 300 characters is longer than the 255 that common file systems allow for one path
    // component.
    p.PersistDirectory = dir.Path() / std::string(300, 'x');
    EXPECT_EQ(SaveFile::CreateProfileDirectory(p), General::SaveFileError::InvalidDirectoryPath);
}

}  // namespace

#include "saves/PlayerProfile.h"
#include "saves/Saves.h"

namespace {

// Follows stored ids through a profile change into part references and back into bytes. The helper
// has to be enabled before the profile is set, because the conversion runs in answer to that
// change.
TEST_F(SaveFileTest, StoredLookIdsBecomePartReferencesOnProfileChange) {
    testing_support::FakeParts parts;
    SaveSeams::Current().VisualParts = &parts;
    Orrindale::Kestova::Saves::Saves helper;
    helper.Enable();
    helper.Enable();  // subscribes once
    auto p = std::make_shared<Profile>();
    p->CarCustomizationsIds = {{5, 7, 0, 0, 0, 3, 20}, {404, 1, 1, 1, 1, 1, 1}};  // car 404 is unknown
    ProfileCarCustomizationIdsOnWay way;
    // Assigning through the base class fills just the car and part ids. The two time fields belong
    // to the derived type and are set separately.
    static_cast<ProfileCarCustomizationIds&>(way) = {9, 0, 0, 0, 2, 0, 0};
    way.StartedAt = 50;
    way.Duration = 60;
    p->CarCustomizationsIdsOnWay = {way};
    engine::SettingsStore store;
    PlayerProfile::SetSettingsStore(&store);
    PlayerProfile::SetCurrentProfile(p);
    // Two looks went in, and the one for the unknown car 404 is dropped instead of being kept with
    // an empty car.
    ASSERT_EQ(p->CarCustomizations.size(), 1u);
    const ProfileCarCustomization& c = *p->CarCustomizations[0];
    EXPECT_EQ(c.Car, parts.FindCar(5));
    EXPECT_EQ(c.BodyColor->Id, 7u);
    // A stored id of 0 means no part, so the reference stays null.
    EXPECT_EQ(c.DetailsColor, nullptr);
    EXPECT_EQ(c.WheelsType->Id, 3u);  // category 3 is the wheels
    EXPECT_EQ(c.WingType->Id, 20u);
    ASSERT_EQ(p->CarCustomizationsOnWay.size(), 1u);
    EXPECT_EQ(p->CarCustomizationsOnWay[0]->DecalsColor->Id, 2u);
    EXPECT_EQ(p->CarCustomizationsOnWay[0]->Duration, 60);
    // Enable was called twice, yet there is a single listener; a second one would run the
    // conversion twice for each change.
    EXPECT_EQ(PlayerProfile::OnProfileChange().listenerCount(), 1u);
    // Written back from the references: the same ids, the unknown car left out.
    Profile copy;
    ASSERT_TRUE(SaveFile::ReadFromBytes(SaveFile::ToBytes(*p), copy));
    EXPECT_EQ(copy.CarCustomizationsIds, (std::vector<ProfileCarCustomizationIds>{{5, 7, 0, 0, 0, 3, 20}}));
    helper.Disable();
    EXPECT_EQ(PlayerProfile::OnProfileChange().listenerCount(), 0u);
}

}  // namespace

// Unpinned, the stamps come from the engine's running wall clock: a suspend and a change of the
// device's clock reach the header time and the name a damaged file is kept under.
TEST_F(SaveFileTest, StampsFollowTheWallClockThroughSuspendsAndClockChanges) {
    // Takes away the pin that SetUp placed; otherwise the stamps would stay at kNow whatever the
    // engine's clock does.
    SaveClock::Pin(std::nullopt);
    engine::WallClock::SetTo(kNow);
    auto p = Profile::OnlineProfile("p");
    // The header's time: eight bytes, least significant first, after the magic and version.
    auto savedAt = [&] {
        const Bytes bytes = SaveFile::ToBytes(*p);
        std::uint64_t v = 0;
        // Starts at the highest byte, offset 15, and shifts downwards to offset 8. An empty result
        // from a failed write makes at() throw instead of reading past the end.
        for (int i = 7; i >= 0; --i) v = (v << 8) | bytes.at(8 + static_cast<std::size_t>(i));
        return static_cast<std::int64_t>(v);
    };
    EXPECT_EQ(savedAt(), kNow);
    engine.StepSeconds(2.0f);
    EXPECT_EQ(savedAt(), kNow + 2);
    ASSERT_TRUE(engine.Suspend(86'400.0));
    // The 86'400 seconds of suspension count in full, giving 1'700'086'402.
    EXPECT_EQ(savedAt(), kNow + 2 + 86'400);
    engine::WallClock::Shift(-7200.0);
    // The stamp may go backwards when the device's clock does: two hours less gives 1'700'079'202.
    EXPECT_EQ(savedAt(), kNow + 2 + 86'400 - 7200);
    engine::WallClock::SetTo(kNow + 5);
    EXPECT_EQ(savedAt(), kNow + 5);

    ASSERT_TRUE(SaveFile::WriteToDisk(*p));
    // One hundred equal bytes hold no valid magic, so the time in the kept file's name has to come
    // from the clock and not from the file.
    WriteFile(SaveFile::Filepath(*p), Bytes(100, 0x5A));
    Profile q;
    q.SetUserId("p");
    EXPECT_FALSE(SaveFile::ReadFromDisk(q));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "profiles" / "p" /
                                        ("profile.ktvr.bad-" + std::to_string(kNow + 5))));
}

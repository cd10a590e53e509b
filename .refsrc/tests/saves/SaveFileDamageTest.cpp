// Damaged files: every case must fail the read or skip the entry; none may crash or allocate
// anything near what a damaged count claims.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"
#include "platform/ICrashReporter.h"
#include "saves/SaveClock.h"
#include "saves/SaveFile.h"
#include "saves/SaveFileV8.h"
#include "tests/saves/AllocationProbe.h"
#include "tests/saves/TestSeams.h"
#include "tests/support/TempDir.h"

using namespace Orrindale::Kestova::Saves;
using General::SaveFile;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Damages one well-formed file in memory at known byte positions. The offsets are worked out once
// from the layout, so a change to the layout or to RichProfile means changing them and the sums in
// the tests.
class SaveFileDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::DataDirectory::SetPath(dir.Path());
        SaveClock::Pin(1'700'000'000);
        loot.state = {2, {{6, {1, 4}}, {3, {}}, {1, {10}}}};
        // Has to be installed before ToBytes, which takes the loot block from this table and not
        // from the profile.
        SaveSeams::Current().LootTable = &loot;
        good = SaveFile::ToBytes(*testing_support::RichProfile());
        ASSERT_FALSE(good.empty());
        lootAt = 201;
        // The loot block varies in length with its drops and symbols, so what follows it can't
        // have a fixed offset. The 32-byte index holds the list counts, and the lists come right
        // after it.
        indexAt = lootAt + static_cast<std::size_t>(V8::LootBlockSize(loot.state)) + 48;
        listsAt = indexAt + 32;
        // Empties the table in place, so the installed pointer stays valid and the saved loot
        // can't be mistaken for restored loot.
        loot = testing_support::FakeLoot{};
    }
    // Writes the low n bytes of v, lowest byte first: 0xFFFE with n = 2 is stored as FE FF. The
    // range must already lie inside b.
    static void Put(Bytes& b, std::size_t at, std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    testing_support::TempDir dir;
    testing_support::FakeLoot loot;
    engine::LogCapture log;
    Bytes good;
    std::size_t lootAt = 0, indexAt = 0, listsAt = 0;
    engine::Engine engine;  // the profile file's plug-ins are the engine's; it goes first
};

// Each shorter length has to fail, from the empty file to one byte short; the whole file is read
// at the end to show that the bytes themselves are good.
TEST_F(SaveFileDamageTest, TruncatedAnywhereFailsWithoutCrashing) {
    for (std::size_t n = 0; n < good.size(); ++n) {
        Profile p;
        EXPECT_FALSE(
            SaveFile::ReadFromBytes(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)), p))
            << "truncated to " << n;
    }
    Profile whole;
    EXPECT_TRUE(SaveFile::ReadFromBytes(good, whole));
}

TEST_F(SaveFileDamageTest, CountsBeyondTheFileFailTheReadAndAllocateLittle) {
    struct Case {
        const char* name;
        std::size_t offset;  // from the index unless absolute
        int width;
        std::uint64_t value;
        bool absolute = false;
    } cases[] = {
        {"unlocked cars", 0, 2, 0xFFFF},
        {"unlocked tracks", 2, 2, 0xFFFF},
        {"records", 4, 4, 0xFFFFFFFF},
        {"statistics beyond the length", 8, 4, 0xFFFFFFFF},
        {"purchases", 12, 4, 0x7FFFFFFF},
        {"customizations", 16, 2, 0xFFFF},
        {"trophies", 18, 2, 0xFFFF},
        {"categories", 20, 2, 0xFFFF},
        {"pending unlocks", 22, 2, 0xFFFF},
        {"tickets", 24, 1, 0xFF},
        {"car upgrades", 25, 2, 0xFFFF},
        {"pending upgrades", 27, 2, 0xFFFF},
        {"pending customizations", 29, 2, 0xFFFF},
        {"daily goals", 130 + 9, 1, 0xFF, true},
        {"loot drops huge", 0, 4, 0x7FFFFFFF, true},
        {"loot drops negative", 0, 4, 0xFFFFFFFF, true},
        {"loot symbols huge", 0, 4, 0x7FFFFFFF, true},
        {"loot symbols negative", 0, 4, 0x80000000, true},
    };
    for (const Case& c : cases) {
        std::size_t at = c.absolute ? c.offset : indexAt + c.offset;
        std::string name = c.name;
        // The loot offsets are set here because they depend on lootAt: the package id takes 4
        // bytes, then comes the drop count. The first drop starts at lootAt + 8, with its symbol
        // count 4 bytes in.
        if (name.rfind("loot drops", 0) == 0) at = lootAt + 4;
        if (name.rfind("loot symbols", 0) == 0) at = lootAt + 8 + 4;  // first drop's symbol count
        Bytes bad = good;
        Put(bad, at, c.value, c.width);
        Profile p;
        // Created after the damaged copy and the profile, right before the read it is meant to
        // watch. Reserving space for a claimed count before checking it would go past the 64 KiB
        // limit.
        testing_support::AllocationProbe probe;
        EXPECT_FALSE(SaveFile::ReadFromBytes(bad, p)) << c.name;
        EXPECT_LT(probe.Largest(), 64u * 1024u) << c.name;
    }
}

TEST_F(SaveFileDamageTest, StatisticsCountIsBoundedByTheHeaderLength) {
    std::uint32_t length;
    std::memcpy(&length, good.data() + 16, 4);
    // The largest count the header length allows, at 40 bytes an entry after 207 other bytes. A
    // length of 1000 would give 793 / 40 = 19, and a count of 20 would need 1007 and fail.
    const std::uint32_t fits = (length - 207) / 40;
    Bytes ok = good;
    Put(ok, indexAt + 8, fits, 4);
    Profile p;
    testing_support::AllocationProbe probe;
    ASSERT_TRUE(SaveFile::ReadFromBytes(ok, p));
    EXPECT_EQ(p.Statistics.size(), fits);
    EXPECT_LT(probe.Largest(), 64u * 1024u);
    Bytes tooMany = good;
    Put(tooMany, indexAt + 8, fits + 1, 4);
    Profile q;
    EXPECT_FALSE(SaveFile::ReadFromBytes(tooMany, q));
}

TEST_F(SaveFileDamageTest, BadEntriesAreSkippedAndTheRestIsRead) {
    // Adds up the byte lengths of the lists in front. The 6 is two trophy entries of 3 bytes, each
    // a 2-byte track id and a byte of medal bits.
    const std::size_t pendingUnlocks = listsAt + 20 + 30 + 50 + 10 + 32 + 6 + 10;
    // Skips the two 3-byte pending unlocks and then two more lists of 4 and 7 bytes.
    const std::size_t pendingUpgrades = pendingUnlocks + 6 + 4 + 7;
    struct Case {
        const char* name;
        std::size_t at;
        std::uint8_t value;
        std::function<void(const Profile&)> check;
    } cases[] = {
        {"pending unlock type 3", pendingUnlocks + 2, 3,
         [](const Profile& p) {
             ASSERT_EQ(p.PendingUnlocks.size(), 1u);
             EXPECT_EQ(p.PendingUnlocks[0]->Type, ProfileUnlockType::TrackCategory);
         }},
        {"pending upgrade type 5", pendingUpgrades + 2, 5,
         [](const Profile& p) {
             EXPECT_TRUE(p.PendingCarUpgrades.empty());
             EXPECT_EQ(p.CarCustomizationsIdsOnWay.size(), 1u);  // the list after it is intact
         }},
        {"trophy byte with unknown bits", listsAt + 20 + 30 + 50 + 10 + 32 + 2, 0xF9,
         [](const Profile& p) {
             // 0xF9 is 1111 1001 in binary. Only the lowest three bits are medals, here bronze
             // alone, and the rest are ignored.
             EXPECT_EQ(p.Trophies.at(1), (ProfileTrophies{true, false, false}));
         }},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        bad[c.at] = c.value;
        Profile p;
        ASSERT_TRUE(SaveFile::ReadFromBytes(bad, p)) << c.name;
        c.check(p);
    }

    Bytes duplicate = good;
    const std::size_t trophies = listsAt + 20 + 30 + 50 + 10 + 32;
    // Unlike an unknown type, which costs one entry, a repeated track id fails the whole read.
    Put(duplicate, trophies + 3, 1, 2);  // second trophy entry names track 1 again
    Profile p;
    EXPECT_FALSE(SaveFile::ReadFromBytes(duplicate, p));
}

// Package and symbol ids count from 1. A package id of 0 or past the end means no restore at all,
// while a bad symbol is left out and its drop keeps its weight and remaining symbols.
TEST_F(SaveFileDamageTest, LootIdsOutOfRange) {
    struct Case {
        const char* name;
        std::uint32_t package;
        std::vector<std::uint32_t> symbols;  // of the first drop (two stored)
        int restores;
        std::vector<std::uint32_t> restored;
    } cases[] = {
        {"valid", 2, {1, 4}, 1, {1, 4}},
        {"package 0: nothing loaded", 0, {1, 4}, 0, {}},
        {"package past the end", 4, {1, 4}, 0, {}},
        {"symbol 0", 2, {0, 4}, 1, {4}},
        {"symbol past the end", 2, {1, 11}, 1, {1}},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        Put(bad, lootAt, c.package, 4);
        Put(bad, lootAt + 16, c.symbols[0], 4);
        Put(bad, lootAt + 20, c.symbols[1], 4);
        testing_support::FakeLoot table;  // 3 packages, 10 symbols
        // A fresh table for each case, so the restore count and state can't carry over from the
        // one before.
        SaveSeams::Current().LootTable = &table;
        Profile p;
        ASSERT_TRUE(SaveFile::ReadFromBytes(bad, p)) << c.name;
        EXPECT_EQ(table.restores, c.restores) << c.name;
        if (c.restores == 1) {
            ASSERT_EQ(table.state.Drops.size(), 3u);
            EXPECT_EQ(table.state.Drops[0].Symbols, c.restored) << c.name;
            EXPECT_EQ(table.state.Drops[0].Weight, 6);
        }
        // The profile after the block is read the same in every case.
        EXPECT_EQ(p.UnlockedTracks.size(), 3u) << c.name;
    }
    // The last table went out of scope with the loop, so the seam must not keep pointing to it.
    SaveSeams::Current().LootTable = nullptr;
}

// Collects the reported messages and checks on the spot that each comes with a stack trace.
struct RecordingReporter : platform::ICrashReporter {
    std::vector<std::string> messages;
    void SetUserId(std::string_view) override {}
    void ReportException(std::string_view message, std::string_view trace) override {
        messages.push_back(std::string(message));
        EXPECT_FALSE(trace.empty());
    }
};

TEST_F(SaveFileDamageTest, ReaderFailuresAreLoggedWithAStackTraceAndReported) {
    RecordingReporter reporter;
    platform::ICrashReporter::SetCurrent(&reporter);
    Profile p;
    // Cuts the file at 60 bytes. The value that starts at byte 56 needs more than the 4 bytes
    // left, and the message names where that value starts.
    EXPECT_FALSE(SaveFile::ReadFromBytes(Bytes(good.begin(), good.begin() + 60), p));
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0], "Unexpected end of savefile at byte 56.");
    auto errors = log.Messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Unexpected end of savefile at byte ", 0), 0u);
    // The log entry is the message, a line break and then the trace, so only its beginning is
    // compared above.
    EXPECT_NE(errors[0].find('\n'), std::string::npos);
    // The save time is there even though the read failed, so a failed read can leave a partly
    // filled profile.
    EXPECT_EQ(p.SavedAt, 1'700'000'000);
}

}  // namespace

namespace {

// Found by fuzzing: an old file whose length allowed 83 million statistics entries read fine but
// gave a profile whose size no longer fits the i32 that reports it.
TEST_F(SaveFileDamageTest, StatisticsCountsThatWouldMakeTheProfileUnwritableFail) {
    Bytes old = good;
    old[6] = 7;  // version 7 shares this layout except the wheelspins (13 bytes there)
    old.erase(old.begin() + 184 + 4, old.begin() + 184 + 8);  // drop TotalUsed
    Put(old, 16, 0xFFFFFFFF, 4);                              // length allows anything
    // Everything after the wheelspins moved 4 bytes towards the start when TotalUsed was removed.
    const std::size_t index = indexAt - 4;
    Profile ok;
    ASSERT_TRUE(SaveFile::ReadFromBytes(old, ok));
    // The length alone would allow about 107 million entries, so it can't reject this count.
    // 83'886'080 * 40 = 3'355'443'200 is above the i32 limit of 2'147'483'647, and that has to
    // fail the read.
    Put(old, index + 8, 0x05000000, 4);  // 83'886'080 entries: 3.3 GB by the length formula
    Profile p;
    EXPECT_FALSE(SaveFile::ReadFromBytes(old, p));
    Put(old, index + 8, 1000, 4);
    Profile q;
    ASSERT_TRUE(SaveFile::ReadFromBytes(old, q));
    // The reported size counts 40 bytes for each statistics entry although the written bytes hold
    // none, so the two differ by 40'000.
    EXPECT_EQ(SaveFile::Size(q), static_cast<std::int32_t>(SaveFile::ToBytes(q).size()) + 40 * 1000);
}

// A difference that doesn't fit an int64 stops at the nearest limit. The last case would be 4
// below the lowest value, and wrapping around would turn it into a huge positive time.
TEST(SaveClockTest, ElapsedSaturates) {
    EXPECT_EQ(SaveClock::Elapsed(10, 25), 15);
    EXPECT_EQ(SaveClock::Elapsed(std::numeric_limits<std::int64_t>::min(), 1'700'000'000),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(SaveClock::Elapsed(std::numeric_limits<std::int64_t>::max(), -5),
              std::numeric_limits<std::int64_t>::min());
}

}  // namespace

/*
 * Runs the profile tool inside the test process, with string streams for its output, and checks
 * its dump, encode, new and check commands on files in a temporary folder. The main path is a
 * round trip: a filled profile is written by the game's own SaveFile, dumped to JSON, encoded
 * again and compared byte by byte. The other tests cover new and damaged files, the defaults for
 * keys left out, and input that must be refused without writing a file.
 */
#include "tools/profile/ProfileTool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "saves/SaveFile.h"
#include "saves/SaveSeams.h"
#include "tests/support/TempDir.h"

using namespace Orrindale::Kestova::Saves;
using General::SaveFile;
using Bytes = std::vector<std::uint8_t>;

namespace {

struct Result {
    int code;
    std::string out, err;
};

// The arguments start with the command, without a program name. Run finishes in its own statement
// before the streams are read, so the strings hold its complete output.
Result Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = kestova_profile::Run(args, out, err);
    return {code, out.str(), err.str()};
}

// Binary mode keeps the bytes unchanged on platforms that translate line endings, which the
// comparison by offset relies on.
Bytes ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

// A fixed loot table to be saved: one drop with three symbols and one with none, so that an empty
// inner list is written too. Restore does nothing, because these tests inspect the file and the
// JSON.
struct Loot : ILootTable {
    LootTableState state{3, {{5, {1, 2, 3}}, {0, {}}}};
    LootTableState Capture() const override { return state; }
    std::uint32_t PackageCount() const override { return 9; }
    std::uint32_t SymbolCount() const override { return 9; }
    void Restore(const LootTableState&) override {}
};
// The middle slot keeps its default values, so an unused event is written between two filled ones.
struct Events : IRaceEventSlots {
    std::array<ProfileTrackEvent, 3> Capture() const override {
        return {ProfileTrackEvent{1, 2, 3, 4, 0x27}, ProfileTrackEvent{}, ProfileTrackEvent{6, 7, 8, 9, 1}};
    }
};

// A file with every list and block filled, as the game writes it.
Bytes RichFile() {
    engine::Engine engine;  // holds the file's plug-ins while it is written
    Loot loot;
    Events events;
    // The seams take plain pointers to these locals, so both objects must live until ToBytes has
    // run. The return value is built before the locals are destroyed, which keeps that order.
    SaveSeams::Current().LootTable = &loot;
    SaveSeams::Current().RaceEvents = &events;
    Profile p;
    p.PlayerId = Guid::NewGuid();
    // Above the largest signed 64-bit value, about 9.22e18, so the coins survive the JSON step
    // only if they are handled as unsigned.
    p.Coins = 18'000'000'000'000'000'000ull;
    p.FirstEventAt = std::numeric_limits<std::int64_t>::min();
    // 0.1 has no exact binary form, so the dump must print enough digits for encode to arrive at
    // the same float.
    p.TireHealth = 0.1f;
    // JSON has no number for NaN; the dump is expected to hold the string "NaN", and encode has to
    // turn it back.
    p.FreeTireCountdown = std::numeric_limits<float>::quiet_NaN();
    p.DailyTasks.Tasks.push_back(ProfileDailyTask::Create(4));
    p.DailyTasks.Tasks[0]->Rewarded = true;
    p.DailyTasks.Tasks[0]->Doubled = true;
    // Belongs to the task with Id 4 created above; the dump shows 1234 as that task's Target.
    p.DailyTasks.FileTargets = {{4, 1234}};
    p.Wheelspins = {1, 2, 3, 4};
    p.UnlockedCars = {{1, 10}, {2, 20}};
    p.UnlockedTrackCategories = {{1, 30}};
    p.UnlockedTracks = {{1, 40}};
    auto r = std::make_unique<ProfileRecords>();
    *r = {1, 2, 3, 4, 5, 6, 7, 8};
    p.Records.push_back(std::move(r));
    p.Statistics.resize(3);
    p.Purchases = {{99, 50}};
    p.CarCustomizationsIds = {{1, 2, 3, 4, 5, 6, 7}};
    p.Trophies[3] = {true, false, true};
    // Trophies are keyed by number, and JSON keys are strings, so this entry is looked up as "70"
    // in the dump. The second flag is Silver.
    p.Trophies[70] = {false, true, false};
    auto u = ProfilePendingUnlock::Create();
    u->Id = 65535;
    u->Type = ProfileUnlockType::TrackCategory;
    p.PendingUnlocks.push_back(std::move(u));
    // The two ends of an unsigned 16-bit range, 0 and 65535.
    p.CustomRaceTickets = {0, 65535};
    p.CarUpgrades.push_back(ProfileCarUpgrades::Create(1));
    auto pending = std::make_unique<ProfileCarUpgrade>();
    *pending = {1, CarTuningType::Durability, 2, 0.0f, 77};
    p.PendingCarUpgrades.push_back(std::move(pending));
    ProfileCarCustomizationIdsOnWay w;
    w.CarId = 2;
    w.WingTypeId = 3;
    // Negative times are stored as they are, so the round trip must keep the sign.
    w.StartedAt = -5;
    w.Duration = -1;
    p.CarCustomizationsIdsOnWay = {w};
    return SaveFile::ToBytes(p);
}

TEST(ProfileToolTest, DumpThenEncodeGivesTheSameBytesButTheHeaderTime) {
    testing_support::TempDir dir;
    Bytes original = RichFile();
    ASSERT_FALSE(original.empty());
    std::ofstream(dir.Path() / "in.ktvr", std::ios::binary)
        .write(reinterpret_cast<const char*>(original.data()), static_cast<std::streamsize>(original.size()));

    Result dump = Tool({"dump", (dir.Path() / "in.ktvr").string()});
    ASSERT_EQ(dump.code, 0) << dump.err;
    auto json = nlohmann::json::parse(dump.out);
    EXPECT_EQ(json["Version"], 8);
    EXPECT_TRUE(json["SavedAt"].is_number_integer());
    EXPECT_EQ(json["Coins"], 18'000'000'000'000'000'000ull);
    EXPECT_EQ(json["UnlockedCars"][1]["Id"], 2);
    EXPECT_EQ(json["UnlockedCars"][1]["Timestamp"], 20);
    EXPECT_EQ(json["DailyTasks"]["Tasks"][0]["Target"], 1234);
    EXPECT_EQ(json["Trophies"]["70"]["Silver"], true);
    EXPECT_EQ(json["PendingCarUpgrades"][0]["Type"], "Durability");
    EXPECT_EQ(json["LootTable"]["Drops"][0]["Symbols"][2], 3);
    EXPECT_EQ(json["FreeTireCountdown"], "NaN");

    WriteText(dir.Path() / "dump.json", dump.out);
    Result encode = Tool({"encode", (dir.Path() / "dump.json").string(), (dir.Path() / "out.ktvr").string()});
    ASSERT_EQ(encode.code, 0) << encode.err;
    Bytes again = ReadFile(dir.Path() / "out.ktvr");
    // Equal sizes have to be certain before the loop below indexes both files with one counter.
    ASSERT_EQ(again.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        // Bytes 8 to 15 of the header hold the time of saving, which differs between the two
        // writings. All other offsets must match.
        if (i >= 8 && i < 16) continue;
        ASSERT_EQ(again[i], original[i]) << "offset " << i;
    }
}

TEST(ProfileToolTest, NewAndCheck) {
    testing_support::TempDir dir;
    auto file = (dir.Path() / "new.ktvr").string();
    // Differs from the 5 tires a new profile starts with, so the value found in the dump below
    // must come from the option.
    ASSERT_EQ(Tool({"new", file, "--tires", "4"}).code, 0);
    Result check = Tool({"check", file});
    EXPECT_EQ(check.code, 0);
    EXPECT_EQ(check.out, file + ": version 8, reads\n");
    auto json = nlohmann::json::parse(Tool({"dump", file}).out);
    EXPECT_EQ(json["Tires"], 4);
    EXPECT_EQ(json["LastCarId"], 65535);
    EXPECT_NE(json["PlayerId"], "00000000-0000-0000-0000-000000000000");

    Bytes damaged = ReadFile(file);
    // Cuts the file off after its header. The version can still be read, so the report names
    // version 8 and then the reason the rest fails.
    damaged.resize(100);
    std::ofstream(dir.Path() / "bad.ktvr", std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), 100);
    Result bad = Tool({"check", (dir.Path() / "bad.ktvr").string()});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("version 8, does not read: Unexpected end of savefile"), std::string::npos)
        << bad.out;
    Bytes v9 = ReadFile(file);
    // Byte 6 holds the version, 8 in the file just made. The report must give the number found, 9,
    // along with the refusal.
    v9[6] = 9;
    std::ofstream(dir.Path() / "v9.ktvr", std::ios::binary)
        .write(reinterpret_cast<const char*>(v9.data()), 247);
    EXPECT_EQ(Tool({"check", (dir.Path() / "v9.ktvr").string()}).out,
              (dir.Path() / "v9.ktvr").string() + ": version 9, does not read: Unknown savefile version.\n");
}

// A fixture names only what it sets: the rest is a new profile, as the first start makes it, and
// a dump's "RunTime" is not part of the file.
TEST(ProfileToolTest, EncodeFillsLeftOutKeysFromANewProfile) {
    testing_support::TempDir dir;
    WriteText(dir.Path() / "in.json", R"({"Coins": 900, "RunTime": {"LastCategoryId": 2}})");
    const std::string file = (dir.Path() / "out.ktvr").string();
    Result encode = Tool({"encode", (dir.Path() / "in.json").string(), file});
    ASSERT_EQ(encode.code, 0) << encode.err;
    auto json = nlohmann::json::parse(Tool({"dump", file}).out);
    EXPECT_EQ(json["Coins"], 900);
    // These values are absent from the input and come from the new profile. The empty player id
    // and a creation time of 0 are ruled out below, as encode has to fill those in too.
    EXPECT_EQ(json["Tires"], 5);
    EXPECT_EQ(json["LastCarId"], 65535);
    EXPECT_NE(json["PlayerId"], "00000000-0000-0000-0000-000000000000");
    EXPECT_GT(json["Created"].get<std::int64_t>(), 0);
    EXPECT_FALSE(json.contains("RunTime"));
}

// Runs a list of faulty calls and checks for each a non-zero code, a message of one line that
// mentions the cause, and no output file.
TEST(ProfileToolTest, BadInputGivesOneLineAndWritesNothing) {
    testing_support::TempDir dir;
    auto out = (dir.Path() / "out.ktvr").string();
    // Numbers the input files in0.json, in1.json and so on. The arguments of all cases are built
    // before the first one runs, so a shared name would leave every case with the last text.
    int files = 0;
    auto json = [&](const std::string& text) {
        auto path = dir.Path() / ("in" + std::to_string(files++) + ".json");
        WriteText(path, text);
        return path.string();
    };
    // One ticket plus 255 more makes 256, one more than a single byte can count. The JSON itself
    // is valid, so the refusal comes when the file is to be written.
    std::string tickets = R"({"CustomRaceTickets": [1)";
    for (int i = 0; i < 255; ++i) tickets += ",1";
    tickets += "]}";
    auto existing = (dir.Path() / "existing.ktvr").string();
    WriteText(existing, "keep");
    // `mentions` is a part of the expected message. The numbers lie just beyond their limits or
    // clearly past them: 65536 is one above the largest 16-bit value, and 1e39 exceeds the float
    // maximum of about 3.4e38.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {"no arguments", {}, "usage"},
        {"unknown command", {"frob", "x"}, "usage"},
        {"missing file", {"dump", (dir.Path() / "none").string()}, "cannot open"},
        {"not a profile", {"dump", json("{}")}, "Invalid savefile header."},
        {"not json", {"encode", json("{\"Coins\": "), out}, "is not JSON"},
        {"unknown key", {"encode", json(R"({"Coin": 5})"), out}, "unknown key \"Coin\""},
        {"out of range", {"encode", json(R"({"LastCarId": 65536})"), out}, "LastCarId: out of range"},
        {"negative", {"encode", json(R"({"Coins": -1})"), out}, "Coins: out of range"},
        {"beyond float", {"encode", json(R"({"TireHealth": 1e39})"), out}, "TireHealth: out of range"},
        {"wrong type", {"encode", json(R"({"TrackEventTicket": 1})"), out}, "TrackEventTicket: must be true"},
        {"bad guid", {"encode", json(R"({"PlayerId": "abc"})"), out}, "PlayerId"},
        {"bad enum",
         {"encode", json(R"({"PendingUnlocks": [{"Id": 1, "Type": "Car"}]})"), out},
         "unknown value"},
        {"nested range", {"encode", json(R"({"Records": [{"Distance": 256}]})"), out}, "Records[0].Distance"},
        {"trophy key", {"encode", json(R"({"Trophies": {"x": {}}})"), out}, "Trophies.x"},
        {"nested array",
         {"encode", json(R"({"LootTable": {"Drops": [{"Symbols": 3}]}})"), out},
         "LootTable.Drops[0].Symbols: must be an array"},
        {"too many tickets", {"encode", json(tickets), out}, "cannot be written"},
        {"doubled but not rewarded",
         {"encode", json(R"({"DailyTasks": {"Tasks": [{"Id": 1, "Doubled": true}]}})"), out},
         "DailyTasks.Tasks[0]: Rewarded, Doubled cannot be stored together"},
        {"new over an existing file", {"new", existing}, "not overwritten"},
        {"bad tires", {"new", out, "--tires", "300"}, "--tires"},
    };
    for (const Case& c : cases) {
        Result r = Tool(c.args);
        EXPECT_NE(r.code, 0) << c.name;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.name << ": " << r.err;
        // Counts line ends, so a message without one fails just as a message of two lines does.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
        // The cases that name an output share this path and nothing deletes it in between, so a
        // file written by one would also fail those after it.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }
    // The refused "new" must leave the content of the existing file untouched, not merely return
    // an error.
    EXPECT_EQ(ReadFile(existing), (Bytes{'k', 'e', 'e', 'p'}));
}

}  // namespace

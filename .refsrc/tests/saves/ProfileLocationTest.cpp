// Where profiles live on the device: owner ids of any kind never reach the data directory's own
// files, the earlier layout is moved into the current one, long ids get bounded names, and a
// damaged device identifier never orphans the device's profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/FileNames.h"
#include "saves/Profile.h"
#include "saves/SaveClock.h"
#include "saves/SaveFile.h"
#include "saves/SaveSeams.h"
#include "tests/support/TempDir.h"

using namespace Orrindale::Kestova::Saves;
using General::SaveFile;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::int64_t kNow = 1'700'000'000;

class ProfileLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::DataDirectory::SetPath(dir.Path());
        SaveClock::Pin(kNow);
    }

    static std::string ReadText(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    static void WriteText(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    static Bytes ProfileBytes(std::uint64_t coins) {
        Profile p;
        p.Coins = coins;
        return SaveFile::ToBytes(p);
    }
    static void WriteBytes(const fs::path& p, const Bytes& b) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    int Errors() const {
        int n = 0;
        for (const auto& e : log.Entries()) n += e.type == engine::LogType::Error;
        return n;
    }

    testing_support::TempDir dir;
    engine::LogCapture log;
    engine::Engine engine;  // the pinned clock is the engine's
};

// Signing in as the name of one of the data directory's own files, with a cloud copy that does
// not read (kept aside), then saving and reading, leaves every one of those files as it was.
TEST_F(ProfileLocationTest, NoOwnerIdTouchesTheDataDirectorysOwnFiles) {
    const std::map<std::string, std::string> own = {
        {"device-id", "0123456789abcdef0123456789abcdef\n"},
        {"settings.json", R"({"CameraIndex": 2})"},
        {"analytics.jsonl", "{\"event\":\"a\"}\n"},
        {"crash-reports.jsonl", "{\"message\":\"m\"}\n"},
        {"play-services/player-g042/profile_0.ktvr", "cloud"},
        {"profiles/other/profile.ktvr", "another owner's"},
    };
    const char* ids[] = {"device-id",
                         "settings.json",
                         "analytics.jsonl",
                         "crash-reports.jsonl",
                         "play-services",
                         "profiles",
                         "..",
                         ".",
                         "",
                         "../settings.json",
                         "/tmp",
                         "other/.."};
    for (const char* id : ids) {
        for (const auto& [name, text] : own) WriteText(dir.Path() / name, text);
        auto p = Profile::OnlineProfile(id);
        SaveFile::KeepAside(*p, "profile_0.ktvr", Bytes{1, 2, 3});
        SaveFile::WriteToDisk(*p);
        Profile q;
        q.SetUserId(id);
        SaveFile::ReadFromDisk(q);
        SaveFile::Delete(q);
        for (const auto& [name, text] : own) {
            EXPECT_TRUE(fs::is_regular_file(dir.Path() / name)) << "id \"" << id << "\": " << name;
            EXPECT_EQ(ReadText(dir.Path() / name), text) << "id \"" << id << "\": " << name;
        }
        EXPECT_EQ(p->PersistDirectory.parent_path(), dir.Path() / "profiles") << id;
    }
}

// Profiles saved by earlier versions straight in the data directory are found and moved; only
// the profile's own files move, and a profile already in the new place is never overwritten.
TEST_F(ProfileLocationTest, ProfilesOfTheEarlierLayoutMoveIntoTheCurrentOne) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Bytes>> legacy;  // files in data/<owner>/
        bool currentExists;                                 // a profile in data/profiles/<owner>/
        std::uint64_t coinsRead;
        std::vector<std::string> leftInLegacy;
    } cases[] = {
        {"file", {{"profile.ktvr", ProfileBytes(7)}}, false, 7, {}},
        {"only the temporary file", {{"profile.ktvr.tmp", ProfileBytes(8)}}, false, 8, {}},
        {"with kept-aside copies and a stranger",
         {{"profile.ktvr", ProfileBytes(9)}, {"profile_0.ktvr.bad-5", Bytes{1}}, {"notes.txt", Bytes{2}}},
         false,
         9,
         {"notes.txt"}},
        {"the new place has a profile already",
         {{"profile.ktvr", ProfileBytes(10)}},
         true,
         11,
         {"profile.ktvr"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string owner = "owner" + std::to_string(n++);
        for (const auto& [name, bytes] : c.legacy) WriteBytes(dir.Path() / owner / name, bytes);
        if (c.currentExists) WriteBytes(dir.Path() / "profiles" / owner / "profile.ktvr", ProfileBytes(11));
        auto p = Profile::OnlineProfile(owner);
        EXPECT_TRUE(SaveFile::Exists(*p)) << c.name;
        ASSERT_TRUE(SaveFile::ReadFromDisk(*p)) << c.name;
        EXPECT_EQ(p->Coins, c.coinsRead) << c.name;
        std::vector<std::string> left;
        std::error_code ec;
        for (auto it = fs::directory_iterator(dir.Path() / owner, ec); !ec && it != fs::directory_iterator();
             ++it)
            left.push_back(it->path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.leftInLegacy) << c.name;
        if (c.leftInLegacy.empty()) {
            EXPECT_FALSE(fs::exists(dir.Path() / owner)) << c.name;
        }
    }
    // The data directory's own folders are never taken for an old profile directory.
    WriteText(dir.Path() / "play-services" / "player-x" / "profile_0.ktvr", "cloud");
    auto p = Profile::OnlineProfile("play-services");
    EXPECT_FALSE(SaveFile::Exists(*p));
    EXPECT_EQ(ReadText(dir.Path() / "play-services" / "player-x" / "profile_0.ktvr"), "cloud");
}

// Ids whose directory name fits keep today's name; longer ones get a bounded hashed name whose
// directory keeps the full id, and every one of them can be saved and read back.
TEST_F(ProfileLocationTest, LongOwnerIdsGetBoundedNamesThatSaveAndRead) {
    const std::string prefix(300, 'p');
    struct Case {
        std::string id;
        bool hashed;
    } cases[] = {
        {std::string(64, 'a'), false},   // safe: the id itself
        {std::string(100, 'a'), false},  // "+" and 200 hex digits
        {std::string(127, '/'), false},  // "+" and 254 hex digits: 255 bytes
        {std::string(128, '/'), true},   // 257 bytes would not fit
        {std::string(249, 'g'), true},  {prefix + "1", true},
        {prefix + "2", true},           {std::string(5000, '\xff'), true},
    };
    std::set<fs::path> dirs;
    for (const Case& c : cases) {
        const std::string name = Profile::DirectoryNameFor(c.id);
        EXPECT_LE(name.size(), engine::FileNames::kMaxLength) << c.id.size();
        EXPECT_EQ(engine::FileNames::IsHashed(name), c.hashed) << c.id.size();
        auto p = Profile::OnlineProfile(c.id);
        p->Coins = c.id.size();
        ASSERT_TRUE(SaveFile::WriteToDisk(*p)) << c.id.size();
        Profile q;
        q.SetUserId(c.id);
        ASSERT_TRUE(SaveFile::ReadFromDisk(q)) << c.id.size();
        EXPECT_EQ(q.Coins, c.id.size());
        if (c.hashed) {
            EXPECT_EQ(ReadText(p->PersistDirectory / Profile::kOwnerFile), c.id);
        }
        EXPECT_TRUE(dirs.insert(p->PersistDirectory).second) << "two ids share " << p->PersistDirectory;
    }
    // A hashed directory that names another owner is neither read nor written.
    auto p = Profile::OnlineProfile(prefix + "1");
    WriteText(p->PersistDirectory / Profile::kOwnerFile, "someone else");
    const std::string before = ReadText(SaveFile::Filepath(*p));
    EXPECT_FALSE(SaveFile::ReadFromDisk(*p));
    EXPECT_FALSE(SaveFile::WriteToDisk(*p));
    EXPECT_EQ(ReadText(SaveFile::Filepath(*p)), before);
}

// A device identifier that is missing or damaged: the damaged file is kept aside with one error
// line, and the device's one profile is adopted instead of starting a blank one.
TEST_F(ProfileLocationTest, ADamagedDeviceIdentifierNeverOrphansTheDeviceProfile) {
    const std::string a = "0123456789abcdef0123456789abcdef";
    const std::string b = "fedcba9876543210fedcba9876543210";
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // device-id's content, or none
        std::vector<fs::path> profiles;     // relative to the data directory
        std::string adopted;                // the id that must result, or "" for a new one
        int errors;
    } cases[] = {
        {"valid", a + "\n", {"profiles/" + b + "/profile.ktvr"}, a, 0},
        {"truncated by one byte, one profile", a.substr(0, 31), {"profiles/" + a + "/profile.ktvr"}, a, 1},
        {"garbage, one profile in the earlier layout",
         std::string("\x00\x01zz", 4),
         {a + "/profile.ktvr"},
         a,
         1},
        {"missing, one profile", std::nullopt, {"profiles/" + a + "/profile.ktvr"}, a, 0},
        {"missing, one profile in both layouts",
         std::nullopt,
         {"profiles/" + a + "/profile.ktvr", a + "/profile.ktvr"},
         a,
         0},
        {"garbage, two profiles",
         "x",
         {"profiles/" + a + "/profile.ktvr", "profiles/" + b + "/profile.ktvr"},
         "",
         1},
        {"garbage, no profile", "x", {}, "", 1},
        {"missing, a directory without a profile", std::nullopt, {"profiles/" + a + "/notes.txt"}, "", 0},
    };
    for (const Case& c : cases) {
        testing_support::TempDir data;
        engine::DataDirectory::SetPath(data.Path());
        engine::LogCapture caseLog;
        if (c.stored) WriteText(data.Path() / "device-id", *c.stored);
        for (const fs::path& f : c.profiles) WriteBytes(data.Path() / f, ProfileBytes(5));

        auto p = Profile::OfflineProfile();
        int errors = 0;
        for (const auto& e : caseLog.Entries()) errors += e.type == engine::LogType::Error;
        EXPECT_EQ(errors, c.errors) << c.name;
        if (!c.adopted.empty()) {
            EXPECT_EQ(p->UserId, c.adopted) << c.name;
            // A valid id stays even when the only profile belongs to another id.
            const bool own = std::any_of(c.profiles.begin(), c.profiles.end(), [&](const fs::path& f) {
                return f.parent_path().filename() == c.adopted;
            });
            EXPECT_EQ(SaveFile::ReadFromDisk(*p), own) << c.name;
            if (own) {
                EXPECT_EQ(p->Coins, 5u) << c.name;
            }
        } else {
            EXPECT_TRUE(engine::DataDirectory::IsDeviceIdentifier(p->UserId)) << c.name;
            for (const fs::path& f : c.profiles) EXPECT_NE(p->UserId, f.parent_path().filename()) << c.name;
        }
        // The identifier in use is stored; a damaged one is kept, byte for byte.
        EXPECT_EQ(ReadText(data.Path() / "device-id"), p->UserId + "\n") << c.name;
        if (c.errors > 0) {
            bool kept = false;
            for (const auto& e : fs::directory_iterator(data.Path()))
                if (e.path().filename().string().starts_with("device-id.bad-"))
                    kept = ReadText(e.path()) == *c.stored;
            EXPECT_TRUE(kept) << c.name;
        }
    }
    engine::DataDirectory::SetPath(dir.Path());
}

}  // namespace

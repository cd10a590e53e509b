// The save system against the play-services stand-in: offline, signed in, first sign-in
// migration, every failure the cloud can have, two saves at once, and signing out during play.
#include "saves/SaveSystem.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/SettingsStore.h"
#include "platform/JsonLinesCrashReporter.h"
#include "platform/LocalPlayServices.h"
#include "platform/MainThreadQueueSystem.h"
#include "platform/RecordingAnalytics.h"
#include "saves/LegacyProfileMigration.h"
#include "saves/LoadProfilePart.h"
#include "saves/PlayerProfile.h"
#include "saves/ProfileManagers.h"
#include "saves/SaveClock.h"
#include "saves/SaveFile.h"
#include "tests/support/TempDir.h"

using namespace Orrindale::Kestova::Saves;
using General::SaveFile;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr const char* kPlayer = "g042";

// Runs the real SaveSystem against LocalPlayServices in a fresh temporary directory. A test first
// writes files and sets the ways the services should fail, then calls LoadProfile, then steps
// frames, since cloud answers arrive only while the engine runs.
class SaveSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data path, settings store, clock and current services are set through statics, so
        // each test points them at its own objects before anything is loaded.
        engine::DataDirectory::SetPath(dir.Path());
        store.SetDirectory(dir.Path());
        PlayerProfile::SetSettingsStore(&store);
        SaveClock::Pin(1'700'000'000);
        engine.AddSystem<platform::MainThreadQueueSystem>(queue);
        platform::PlayServicesSettings settings;
        settings.PlayerId = kPlayer;
        // With a latency above zero a cloud call returns before its answer, which the tests of
        // uploads in flight depend on.
        settings.LatencyFrames = 2;
        services = std::make_unique<platform::LocalPlayServices>(dir.Path(), queue, settings);
        platform::IPlayServices::SetCurrent(services.get());
        platform::IAnalytics::SetCurrent(&analytics);
        // The engine's own events land in the same recorder, so a test sees both.
        engine::Analytics::SetReceiver([this](std::string_view name, const engine::Analytics::Parameters& p) {
            engineEvents.LogEvent(name, p);
        });
        platform::ICrashReporter::SetCurrent(&reporter);
        const char* names[] = {"goals.generate", "goals.load", "freecoins", "wheelspins", "tires", "events"};
        // The index is cast to a Step, so the names must stand in the order of the enumerators.
        // Each loader only records its name, which lets loads show both which steps ran and in
        // what order.
        for (int i = 0; i < 6; ++i)
            ProfileManagers::Set(static_cast<ProfileManagers::Step>(i),
                                 [this, n = names[i]] { loads.push_back(n); });
        engine.RegisterScene("Menu", [this](engine::Scene&) { ++menuBuilds; });
        engine.LoadScene("Menu");
        saves = SaveSystem::GetInstance();
    }

    // Runs the start-up step to the end.
    void LoadProfile() {
        // The start-up scene converts the oldest installs' key-value data before its steps run.
        LegacyProfileMigration::Run(PlayerProfile::Settings(), 5);
        auto& part = engine::GameObject::Create("Intro").AddComponent<LoadProfilePart>();
        part.Tires = 5;
        // The routine moves on only as frames are stepped. The loop stops at the first frame that
        // reports the profile loaded, so an upload begun on the way can still be in flight when
        // this returns.
        part.StartRoutine(part.Execute());
        for (int i = 0; i < 100 && !part.ProfileLoaded; ++i) engine.Step();
        ASSERT_TRUE(part.ProfileLoaded);
        deleteFlag = part.deleteOfflineProfile;
    }
    // A default step counts as a sixtieth of a second, so 90 frames are 1.5 s of play.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
    void WriteOffline(std::uint64_t coins) {
        auto p = Profile::OfflineProfile();
        p->Coins = coins;
        p->TimePlayed = 30;
        // A failed ASSERT leaves only this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(SaveFile::WriteToDisk(*p));
    }
    // Puts the save and its metadata straight into the services' directory, as if an earlier
    // session had committed them. The played time goes into both, so the two agree.
    void WriteCloud(std::uint64_t coins, std::int64_t played = 100) {
        Profile p;
        p.Coins = coins;
        p.TimePlayed = static_cast<std::uint64_t>(played);
        // A new id on every call keeps this profile from matching a device copy, whose file would
        // otherwise be deleted as already uploaded.
        p.PlayerId = Guid::NewGuid();
        auto dirPath = services->SavedGamesDirectory(kPlayer);
        std::filesystem::create_directories(dirPath);
        std::string error;
        ASSERT_TRUE(engine::AtomicFile::Write(dirPath / "profile_0.ktvr", SaveFile::ToBytes(p), error));
        std::ofstream(dirPath / "profile_0.ktvr.meta.json") << "{\"playedTimeSeconds\": " << played << "}";
    }
    // Reads the committed file directly instead of asking the services, so neither the latency nor
    // the failure settings affect the result. Returns null when the file is absent or does not
    // parse.
    std::unique_ptr<Profile> CloudProfile() {
        std::string text, error;
        if (!engine::AtomicFile::ReadAll(services->SavedGamesDirectory(kPlayer) / "profile_0.ktvr", text,
                                         error))
            return nullptr;
        auto p = std::make_unique<Profile>();
        if (!SaveFile::ReadFromBytes(Bytes(text.begin(), text.end()), *p)) return nullptr;
        return p;
    }
    Profile& Current() { return PlayerProfile::Current(); }

    // Members are destroyed in reverse order, so the directory is declared first to outlast those
    // that use files in it.
    testing_support::TempDir dir;
    engine::SettingsStore store;
    engine::LogCapture log;
    // Handed to both the services and the engine, so it is declared before them and outlives them.
    platform::MainThreadQueue queue;
    std::unique_ptr<platform::LocalPlayServices> services;
    platform::RecordingAnalytics analytics;
    // Kept apart from analytics so that a test can tell which of the two routes an event took.
    platform::RecordingAnalytics engineEvents;
    platform::JsonLinesCrashReporter reporter{dir.Path()};
    // After the services it is handed, so it goes first.
    engine::Engine engine;
    std::vector<std::string> loads;
    int menuBuilds = 0;
    // The part's deleteOfflineProfile as it stood when loading ended, copied because the part goes
    // away with its scene.
    bool deleteFlag = false;
    SaveSystem* saves = nullptr;
};

// Compared with loads after start-up and again after signing out, as both must run the same steps
// in the same order.
const std::vector<std::string> kStartUpOrder = {"goals.generate", "goals.load", "freecoins",
                                                "wheelspins",     "tires",      "events"};

TEST_F(SaveSystemTest, FirstStartOfflineMakesABlankProfileWithFullTires) {
    services->Settings().PlayerId.clear();  // no account on the device
    int loaded = 0;
    // The service made on demand raises the shared channel that listeners find by path.
    ASSERT_EQ(saves->OnProfileLoaded.get(), SaveSystem::SharedProfileLoadedChannel());
    // Replaces the shared channel before LoadProfile, so the count covers just the raise made by
    // this load.
    Orrindale::Kestova::Events::VoidGameEvent wired;
    saves->OnProfileLoaded = &wired;
    wired.AddListener("count", [&] { ++loaded; });
    LoadProfile();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Failed to autheticate with Google Play."));
    EXPECT_EQ(Current().UserId, engine::DataDirectory::DeviceUniqueIdentifier());
    EXPECT_EQ(Current().Tires, 5);
    // A fresh install first converts the (empty) settings-store profile into the offline file.
    EXPECT_EQ(store.GetInt("Version"), 2);
    EXPECT_EQ(Current().LastCarId, 65535);
    EXPECT_FALSE(Current().PlayerId.IsEmpty());
    EXPECT_EQ(reporter.UserId(), Current().PlayerId.ToString());
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(loads, kStartUpOrder);
    // A new player has the play-time tracker switched on, and the choice is also written to the
    // settings store.
    EXPECT_TRUE(Current().Trackers.PlayTime);
    EXPECT_EQ(store.GetInt("Trackers"), 1);
    EXPECT_EQ(analytics.UserProperties().at("Online"), "False");
    EXPECT_EQ(analytics.UserProperties().at("Controls"), "Arrows");
    EXPECT_EQ(analytics.UserProperties().at("Quality"), "0");

    Current().Coins = 12;
    // No frames are stepped between this save and the read below: without an account the file is
    // written within the call.
    SaveSystem::Save();
    auto reread = Profile::OfflineProfile();
    ASSERT_TRUE(SaveFile::ReadFromDisk(*reread));
    EXPECT_EQ(reread->Coins, 12u);
    EXPECT_EQ(reread->PlayerId, Current().PlayerId);
}

TEST_F(SaveSystemTest, SavesMoveOnlyWholeSecondsOfPlay) {
    services->Settings().PlayerId.clear();
    WriteOffline(3);
    LoadProfile();
    EXPECT_EQ(Current().Coins, 3u);
    EXPECT_EQ(Current().TimePlayed, 30u);
    // The frames spent loading add nothing to the play time; the remainder checked below is
    // counted from here.
    saves->GameStarted = true;
    Frames(90);  // 1.5 s
    SaveSystem::Save();
    // The file held 30 s. Of the 1.5 s played one whole second moves into the profile, giving 31,
    // and 0.5 s stays behind in the service.
    EXPECT_EQ(Current().TimePlayed, 31u);
    EXPECT_NEAR(saves->TimePlayed, 0.5f, 0.02f);
    // Another 40 frames add about 0.67 s to the 0.5 s left over. That makes 1.17 s, so one more
    // second moves and the total is 32.
    Frames(40);
    SaveSystem::Save();
    EXPECT_EQ(Current().TimePlayed, 32u);
    // With a null profile the call ends without running its callback, so a caller must not wait
    // for an answer.
    saves->SaveProfile(nullptr, [](bool) { FAIL() << "no callback for a missing profile"; });
}

TEST_F(SaveSystemTest, SignedInPlayerGetsTheCloudProfileAndSavesToTheCloud) {
    WriteCloud(400, 100);
    Profile other;
    other.Coins = 500;
    other.TimePlayed = 900;
    // A longer-played version from another device wins.
    services->AddConflictingVersion(kPlayer, "profile_0.ktvr", SaveFile::ToBytes(other), 900);
    LoadProfile();
    EXPECT_EQ(Current().Coins, 500u);
    EXPECT_EQ(Current().UserId, kPlayer);
    EXPECT_EQ(analytics.UserProperties().at("Online"), "True");
    EXPECT_EQ(analytics.Events().size(), 0u);
    EXPECT_FALSE(Current().Trackers.PlayTime);  // not a new player: read from the store
    Current().Coins = 501;
    bool answered = false, ok = false;
    saves->SaveProfile(PlayerProfile::CurrentProfile(), [&](bool r) {
        answered = true;
        ok = r;
    });
    EXPECT_FALSE(answered);  // the cloud answers frames later
    Frames(10);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(CloudProfile());
    EXPECT_EQ(CloudProfile()->Coins, 501u);
    // The signed-in player's saves leave the device's offline file alone.
    auto offline = Profile::OfflineProfile();
    ASSERT_TRUE(SaveFile::ReadFromDisk(*offline));
    // The test writes no offline file itself; the conversion at start-up made this one from the
    // empty settings store, hence zero coins.
    EXPECT_EQ(offline->Coins, 0u);
}

TEST_F(SaveSystemTest, FirstSignInMovesTheOfflineProfileIntoTheCloud) {
    WriteOffline(77);
    LoadProfile();
    // With nothing in the cloud, the offline values carry over and the profile takes the account's
    // user id and directory.
    EXPECT_EQ(Current().Coins, 77u);
    EXPECT_EQ(Current().UserId, kPlayer);
    EXPECT_EQ(Current().PersistDirectory, dir.Path() / "profiles" / kPlayer);
    // The flag marks the offline file for deletion, which waits until the upload has succeeded.
    EXPECT_TRUE(deleteFlag);
    Frames(10);
    ASSERT_TRUE(CloudProfile());
    EXPECT_EQ(CloudProfile()->Coins, 77u);
    EXPECT_FALSE(SaveFile::OfflineExists());
    EXPECT_EQ(analytics.Events().size(), 0u);
}

TEST_F(SaveSystemTest, TheMigratedOfflineFileIsDeletedEvenWhenTheStartUpSceneIsGone) {
    WriteOffline(77);
    LoadProfile();
    ASSERT_TRUE(deleteFlag);
    // The start-up scene goes away while the upload is still in flight.
    engine.LoadScene("Menu");
    ASSERT_EQ(engine.FindObjectOfType<LoadProfilePart>(), nullptr);
    // The commit's answer arrives in these frames with no part left to receive it, so the deletion
    // cannot depend on the part being alive.
    Frames(10);
    ASSERT_TRUE(CloudProfile());
    EXPECT_EQ(CloudProfile()->Coins, 77u);
    EXPECT_FALSE(SaveFile::OfflineExists());
}

// A migration killed after its upload leaves the device copy beside the cloud copy: the next
// start deletes it when it is that very profile (same player id) and holds nothing newer.
TEST_F(SaveSystemTest, AnInterruptedFirstSignInIsFinishedAtTheNextStart) {
    const Guid shared = Guid::NewGuid();
    struct Case {
        const char* name;
        Guid deviceId, cloudId;
        std::uint64_t devicePlayed, cloudPlayed;
        // Equal times count as nothing newer, so 30 against 30 is deleted, while 600 against 500
        // is kept. Two empty ids do not count as a match, or unrelated profiles without an id
        // would pass for the same one.
        bool deleted;
    } cases[] = {
        {"uploaded, then killed", shared, shared, 30, 30, true},
        {"uploaded, the cloud played on", shared, shared, 30, 500, true},
        {"the device copy played longer", shared, shared, 600, 500, false},
        {"another profile", Guid::NewGuid(), shared, 30, 500, false},
        {"neither has an id", Guid{}, Guid{}, 30, 500, false},
    };
    for (const Case& c : cases) {
        auto device = Profile::OfflineProfile();
        device->PlayerId = c.deviceId;
        device->TimePlayed = c.devicePlayed;
        // The device copy holds 7 coins and the cloud copy 9, so the coins show which one was
        // loaded.
        device->Coins = 7;
        ASSERT_TRUE(SaveFile::WriteToDisk(*device)) << c.name;
        Profile cloud;
        cloud.PlayerId = c.cloudId;
        cloud.TimePlayed = c.cloudPlayed;
        cloud.Coins = 9;
        auto dirPath = services->SavedGamesDirectory(kPlayer);
        std::filesystem::create_directories(dirPath);
        std::string error;
        // Written by hand because WriteCloud would give the profile a new id, and these cases need
        // a chosen one.
        ASSERT_TRUE(engine::AtomicFile::Write(dirPath / "profile_0.ktvr", SaveFile::ToBytes(cloud), error));
        std::ofstream(dirPath / "profile_0.ktvr.meta.json")
            << "{\"playedTimeSeconds\": " << c.cloudPlayed << "}";

        LoadProfile();
        EXPECT_EQ(Current().Coins, 9u) << c.name;
        EXPECT_EQ(SaveFile::Exists(*Profile::OfflineProfile()), !c.deleted) << c.name;
        SaveFile::Delete(*Profile::OfflineProfile());
    }
}

// A sign-in that does not answer in time ends the wait as a failed sign-in: the offline profile,
// and the session stays offline when the answer comes after all.
TEST_F(SaveSystemTest, ASignInThatNeverAnswersEndsAsAFailedSignIn) {
    WriteCloud(400, 100);
    WriteOffline(12);
    // Keeps the answer away until long after the timeout set below.
    services->Settings().LatencyFrames = platform::PlayServicesSettings::kMaxLatencyFrames;
    LegacyProfileMigration::Run(PlayerProfile::Settings(), 5);
    auto& part = engine::GameObject::Create("Intro").AddComponent<LoadProfilePart>();
    part.Tires = 5;
    // Must be set before the routine starts, which is why this test builds the part itself instead
    // of calling LoadProfile.
    part.SignInTimeoutSeconds = 1.0f;
    part.StartRoutine(part.Execute());
    int frames = 0;
    for (; frames < 500 && !part.ProfileLoaded; ++frames) engine.Step(0.02f);
    ASSERT_TRUE(part.ProfileLoaded);
    // At 0.02 s a frame the one-second timeout takes 50 frames, which leaves ten for the rest of
    // the load.
    EXPECT_LE(frames, 60);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Failed to autheticate with Google Play."));
    EXPECT_EQ(Current().Coins, 12u);
    EXPECT_EQ(analytics.UserProperties().at("Online"), "False");

    Frames(platform::PlayServicesSettings::kMaxLatencyFrames + 10);  // the sign-in answers now
    // The services are signed in by now, but the save system keeps to the outcome it settled on at
    // the timeout.
    ASSERT_TRUE(services->IsAuthenticated());
    EXPECT_FALSE(saves->IsAuthenticated());
    Current().Coins = 13;
    SaveSystem::Save();
    Frames(10);
    EXPECT_EQ(CloudProfile()->Coins, 400u);  // the cloud copy is never overwritten by the device's
    auto offline = Profile::OfflineProfile();
    ASSERT_TRUE(SaveFile::ReadFromDisk(*offline));
    EXPECT_EQ(offline->Coins, 13u);
}

TEST_F(SaveSystemTest, AFailedMigrationKeepsTheOfflineFile) {
    WriteOffline(77);
    // Only the commit fails. The empty cloud still reads normally, so the load takes the first
    // sign-in path.
    services->Settings().CommitFails = true;
    LoadProfile();
    Frames(10);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Offline profile was not synced to cloud."));
    // With the upload lost this file is the only stored copy of the profile, so it has to stay.
    EXPECT_TRUE(SaveFile::OfflineExists());
    EXPECT_FALSE(CloudProfile());
}

TEST_F(SaveSystemTest, CloudOpenOrReadFailureNeverOverwritesTheCloud) {
    for (bool openFails : {true, false}) {
        SCOPED_TRACE(openFails ? "open fails" : "read fails");
        WriteCloud(900);
        services->Settings().OpenFails = openFails;
        services->Settings().ReadFails = !openFails;
        // Both passes share the recorders; clearing them makes the count of one below apply to
        // each pass by itself.
        analytics.Clear();
        engineEvents.Clear();
        LoadProfile();
        EXPECT_EQ(engineEvents.Count("GoogleSaveFailedToOpen"), 1);
        EXPECT_EQ(analytics.Count("GoogleSaveFailedToOpen"), 0) << "the engine's event, not the game's";
        EXPECT_EQ(Current().Coins, 0u);  // the profile as created
        EXPECT_EQ(Current().Tires, 5);
        // The profile in memory holds nothing from the cloud, and committing it would replace 900
        // coins with none.
        EXPECT_TRUE(saves->Cloud.CommitsBlocked());
        // The failures are switched off first, so the refusal that follows can come only from the
        // block.
        services->Settings().OpenFails = false;
        services->Settings().ReadFails = false;
        // Starts true so that the false expected below has to come from the callback.
        bool ok = true;
        saves->SaveProfile(PlayerProfile::CurrentProfile(), [&](bool r) { ok = r; });
        Frames(10);
        EXPECT_FALSE(ok);
        ASSERT_TRUE(CloudProfile());
        EXPECT_EQ(CloudProfile()->Coins, 900u);
        // A later read that succeeds lifts the block.
        auto probe = Profile::OnlineProfile(kPlayer);
        saves->ReadProfile(probe, nullptr);
        Frames(10);
        EXPECT_FALSE(saves->Cloud.CommitsBlocked());
        EXPECT_EQ(probe->Coins, 900u);
    }
}

TEST_F(SaveSystemTest, AnEmptyCloudIsANewCloudProfile) {
    WriteCloud(900);
    services->Settings().Empty = true;
    LoadProfile();
    // An empty save is a successful read of a new profile, not a failure: no event is recorded and
    // commits stay open, so the save below replaces the file.
    EXPECT_EQ(Current().Coins, 0u);
    EXPECT_EQ(analytics.Events().size(), 0u);
    services->Settings().Empty = false;
    Current().Coins = 4;
    SaveSystem::Save();
    Frames(10);
    EXPECT_EQ(CloudProfile()->Coins, 4u);
}

TEST_F(SaveSystemTest, ACorruptCloudProfileIsClearedItsBytesKeptAsideAndNotOverwritten) {
    WriteCloud(900);
    services->Settings().Corrupt = true;
    LoadProfile();
    EXPECT_EQ(engineEvents.Count("GoogleSaveFailedToParse"), 1);
    EXPECT_EQ(Current().Tires, 5);  // Clear keeps tires
    // Clearing stamps the profile with the current time, which the pinned clock makes exact.
    EXPECT_EQ(Current().Created, 1'700'000'000);
    int aside = 0;
    // The name goes on after the fixed prefix, so files are matched by how they begin. Exactly one
    // may be set aside for one bad read.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "profiles" / kPlayer))
        if (e.path().filename().string().rfind("profile_0.ktvr.bad-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
    EXPECT_TRUE(saves->Cloud.CommitsBlocked());
    services->Settings().Corrupt = false;
    Current().Coins = 3;
    bool ok = true;
    saves->SaveProfile(PlayerProfile::CurrentProfile(), [&](bool r) { ok = r; });
    Frames(10);
    EXPECT_FALSE(ok);
    ASSERT_TRUE(CloudProfile());
    EXPECT_EQ(CloudProfile()->Coins, 900u);
}

TEST_F(SaveSystemTest, AFailedCommitReportsFalseAndKeepsTheProfileInMemory) {
    WriteCloud(10);
    LoadProfile();
    // Set after loading, so the profile comes from a normal read and only the save meets the
    // failure.
    services->Settings().CommitFails = true;
    Current().Coins = 11;
    // Both flags start at the opposite of what is expected, so a callback that never runs fails
    // the test.
    bool answered = false, ok = true;
    saves->SaveProfile(PlayerProfile::CurrentProfile(), [&](bool r) {
        answered = true;
        ok = r;
    });
    Frames(10);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Current().Coins, 11u);
    EXPECT_EQ(CloudProfile()->Coins, 10u);
}

TEST_F(SaveSystemTest, ASecondSaveInFlightIsRefusedButSavedAfterwards) {
    WriteCloud(10);
    LoadProfile();
    Current().Coins = 1;
    bool first = false, second = true;
    saves->SaveProfile(PlayerProfile::CurrentProfile(), [&](bool r) { first = r; });
    // The change comes while the first save is in flight. The second call gets false at once but
    // leaves a save queued, and that one stores the 2 after the first has finished.
    Current().Coins = 2;
    saves->SaveProfile(PlayerProfile::CurrentProfile(), [&](bool r) { second = r; });
    EXPECT_FALSE(second);  // refused at once
    EXPECT_TRUE(saves->Cloud.HasQueuedSave());
    // Long enough for two commits, since the queued one starts only after the first is answered.
    Frames(20);
    EXPECT_TRUE(first);
    EXPECT_FALSE(saves->Cloud.HasQueuedSave());
    EXPECT_EQ(CloudProfile()->Coins, 2u);
    // Reads are refused while busy, as before.
    SaveSystem::Save();
    bool readOk = true;
    saves->ReadProfile(Profile::OnlineProfile(kPlayer), [&](bool r, std::int32_t) { readOk = r; });
    EXPECT_FALSE(readOk);
    Frames(10);
}

TEST_F(SaveSystemTest, SigningOutDuringPlaySwitchesToTheOfflineProfile) {
    WriteCloud(10);
    // Its id differs from the cloud profile's, so start-up leaves this file in place to fall back
    // on.
    WriteOffline(9);
    LoadProfile();
    ASSERT_EQ(Current().UserId, kPlayer);
    Frames(3);
    // Drops the start-up entries, so the comparison below sees only what signing out caused.
    loads.clear();
    int builds = menuBuilds;
    services->SignOut();
    Frames(3);
    EXPECT_EQ(Current().UserId, engine::DataDirectory::DeviceUniqueIdentifier());
    EXPECT_EQ(Current().Coins, 9u);
    EXPECT_EQ(loads, kStartUpOrder);  // the same loads as start-up, once
    EXPECT_EQ(menuBuilds, builds + 1);
    EXPECT_EQ(SaveSystem::GetInstance(), saves);  // the service survived the reload
    // Further frames show that the reload happens once and is not repeated while the player stays
    // signed out.
    Frames(3);
    EXPECT_EQ(loads.size(), kStartUpOrder.size());
    Current().Coins = 8;
    SaveSystem::Save();
    auto reread = Profile::OfflineProfile();
    ASSERT_TRUE(SaveFile::ReadFromDisk(*reread));
    EXPECT_EQ(reread->Coins, 8u);
    // The save after signing out went to the device file; the cloud keeps the 10 coins it had.
    EXPECT_EQ(CloudProfile()->Coins, 10u);
}

TEST_F(SaveSystemTest, OneInstanceEvenWhenPlacedTwice) {
    auto& copy = engine::GameObject::Create("copy").AddComponent<SaveSystem>();
    // The second component marks itself as a duplicate when it is added and leaves the instance
    // alone; one frame later it is gone.
    EXPECT_TRUE(copy.IsDuplicate);
    EXPECT_EQ(SaveSystem::GetInstance(), saves);
    Frames(1);
    EXPECT_EQ(engine.FindObjectsOfType<SaveSystem>().size(), 1u);
}

}  // namespace

#include "saves/LoadProfilePart.h"

#include <cmath>

#include "engine/core/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/storage/SettingsStore.h"
#include "platform/ICrashReporter.h"
#include "platform/IPlayServices.h"
#include "saves/PlayerProfile.h"
#include "saves/ProfileManagers.h"
#include "saves/SaveFile.h"
#include "saves/SaveSeams.h"
#include "saves/SaveSystem.h"

namespace Orrindale::Kestova::Saves {

namespace {

std::string DefaultControlsName() {
    static const char* kNames[] = {"Arrows", "SteerWheel", "Accelerometr"};
    int control = PlayerProfile::Settings().GetInt("Control", 0);
    if (control >= 0 && control < 3) return kNames[control];
    return std::to_string(control);
}

int DefaultQualityLevel() {
    return PlayerProfile::Settings().GetInt("Quality", 0);
}

}  // namespace

void LoadProfilePart::CheckDependencies() {
    IsAssigned(Saves, "Saves");
    IsAssigned(Analytics, "Analytics");
    IsIntAssigned(Tires, 0, "Tires");
}

engine::Routine LoadProfilePart::Execute() {
    ProfileLoaded = false;
    // The oldest installs' key-value profile was converted when the start-up scene started.
    if (!Saves) Saves = SaveSystem::GetInstance();
    Saves->TireCapacity = Tires;
    signInAnswered_ = false;
    signInOk_ = false;
    platform::IPlayServices* services = platform::IPlayServices::Current();
    if (services != nullptr) {
        services->Activate();
        engine::Ref<LoadProfilePart> self(this);
        services->Authenticate([self](bool ok) {
            if (!self) return;
            self->signInAnswered_ = true;
            self->signInOk_ = ok;
        });
        const float giveUpAt = engine::Time::unscaledTime() + SignInTimeoutSeconds;
        co_await engine::WaitUntil(
            [this, giveUpAt] { return signInAnswered_ || engine::Time::unscaledTime() >= giveUpAt; });
        if (!Saves) Saves = SaveSystem::GetInstance();  // the wired one went away meanwhile
        if (!signInAnswered_) {
            engine::Log::Info("Sign-in did not answer within " +
                              std::to_string(static_cast<int>(std::ceil(SignInTimeoutSeconds))) +
                              " s; the session stays offline.");
            Saves->SignInAbandoned = true;
            signInOk_ = false;
        }
        if (!signInOk_) engine::Log::Warning("Failed to autheticate with Google Play.");
    }
    if (Saves->IsAuthenticated())
        LoadOnline(services->PlayerId());
    else
        LoadOffline();
    co_await engine::WaitUntil([this] { return ProfileLoaded; });
}

void LoadProfilePart::LoadOffline() {
    auto profile = Profile::OfflineProfile();
    profile->Tires = Tires;
    // The device back end answers at once; whatever it reports, the game goes on with it.
    Saves->ReadProfile(profile, nullptr);
    Finish(profile);
}

void LoadProfilePart::LoadOnline(const std::string& playerId) {
    auto profile = Profile::OnlineProfile(playerId);
    profile->Tires = Tires;
    engine::Ref<LoadProfilePart> self(this);
    Saves->ReadProfile(profile, [self, profile, playerId](bool ok, std::int32_t size) {
        if (self) self->Judge(profile, ok, size, playerId);
    });
}

void LoadProfilePart::Judge(std::shared_ptr<Profile> profile, bool ok, std::int32_t size,
                            const std::string& playerId) {
    if (!ok && size == 0) {
        LogEvent("GoogleSaveFailedToOpen");
    } else if (!ok) {
        profile->Clear();
        LogEvent("GoogleSaveFailedToParse");
    } else if (size == 0) {
        // No cloud profile yet: the device's offline profile moves into the cloud.
        auto offline = Profile::OfflineProfile();
        if (General::SaveFile::Exists(*offline)) {
            auto migrated = Profile::OfflineProfile();
            migrated->Tires = Tires;
            if (General::SaveFile::ReadFromDisk(*migrated)) {
                offlineFile_ = offline;
                migrated->SetUserId(playerId);
                if (migrated->PlayerId.IsEmpty()) migrated->PlayerId = Guid::NewGuid();
                if (platform::ICrashReporter* reporter = platform::ICrashReporter::Current())
                    reporter->SetUserId(migrated->PlayerId.ToString());
                // Installed looks are written from part references: resolve them before the upload.
                if (SaveSeams::Active().VisualParts != nullptr)
                    Saves::Saves::Rebuild(*migrated, *SaveSeams::Active().VisualParts);
                deleteOfflineProfile = true;
                // The upload may answer after the start-up scene is gone: the device copy is
                // still deleted then.
                engine::Ref<LoadProfilePart> self(this);
                Saves->SaveProfile(migrated, [self, offline](bool saved) {
                    if (self)
                        self->Migrated(saved);
                    else
                        FinishMigration(saved, offline.get());
                });
                profile = migrated;
            } else {
                engine::Log::Warning(
                    "Offline profile could not be read; it stays on the device and is not migrated.");
            }
        }
    } else {
        FinishEarlierMigration(*profile);
    }
    Finish(profile);
}

void LoadProfilePart::FinishEarlierMigration(const Profile& cloud) {
    // A migration cut short after its upload leaves the device copy beside the cloud one; a later
    // sign-out would load that older copy. The device copy is the migrated one when it has the
    // cloud profile's player id, and it holds nothing newer when it has played no longer.
    auto offline = Profile::OfflineProfile();
    Guid id;
    std::uint64_t played = 0;
    if (!General::SaveFile::PeekIdentity(*offline, id, played)) return;
    if (id.IsEmpty() || id != cloud.PlayerId || played > cloud.TimePlayed) return;
    if (General::SaveFile::Delete(*offline))
        engine::Log::Info(
            "The device copy of the profile already in the cloud was deleted: an earlier first "
            "sign-in had not finished moving it.");
}

void LoadProfilePart::Migrated(bool ok) {
    if (ok && !deleteOfflineProfile) return;
    if (FinishMigration(ok, offlineFile_.get())) deleteOfflineProfile = false;
}

bool LoadProfilePart::FinishMigration(bool ok, const Profile* offlineFile) {
    if (!ok) {
        engine::Log::Warning("Offline profile was not synced to cloud.");
        return false;
    }
    if (offlineFile == nullptr || !General::SaveFile::Delete(*offlineFile)) {
        engine::Log::Warning("Offline profile was not deleted after it's migration to cloud.");
        return false;
    }
    return true;
}

void LoadProfilePart::Finish(const std::shared_ptr<Profile>& profile) {
    PlayerProfile::SetCurrentProfile(profile);
    ProfileManagers::LoadAll();
    if (profile->TimePlayed == 0) {
        profile->Trackers.PlayTime = true;
        PlayerProfile::SaveTrackers();
    } else {
        PlayerProfile::LoadTrackers();
    }
    platform::IAnalytics* analytics = Analytics != nullptr ? Analytics : platform::IAnalytics::Current();
    if (analytics != nullptr) {
        analytics->SetUserProperty("Controls", ControlsName ? ControlsName() : DefaultControlsName());
        analytics->SetUserProperty("Quality",
                                   std::to_string(QualityLevel ? QualityLevel() : DefaultQualityLevel()));
        analytics->SetUserProperty("Online", Saves->IsAuthenticated() ? "True" : "False");
    }
    ProfileLoaded = true;
}

void LoadProfilePart::LogEvent(const std::string& name) {
    // The cloud's failures are the engine's own analytics events, not the game's layer's.
    engine::Analytics::CustomEvent(name);
}

}  // namespace Orrindale::Kestova::Saves

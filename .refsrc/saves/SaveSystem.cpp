/*
 * Routes profile saves and reads to the device or the cloud, choosing the back end at the moment
 * of the call from the sign-in state. Play time gathers frame by frame in TimePlayed and moves
 * into the profile when it is saved. A fixed-step check compares the sign-in state with the
 * previous one and puts the offline profile in place after a sign-out.
 */
#include "saves/SaveSystem.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "platform/ICrashReporter.h"
#include "platform/IPlayServices.h"
#include "saves/PlayerProfile.h"
#include "saves/ProfileManagers.h"
#include "saves/SaveSeams.h"

namespace Orrindale::Kestova::Saves {

void SaveSystem::Save() {
    if (engine::Engine::TryCurrent() == nullptr) return;
    if (SaveSystem* s = GetInstance()) s->SaveProfile(PlayerProfile::CurrentProfile(), nullptr);
}

Events::VoidGameEvent* SaveSystem::SharedProfileLoadedChannel() {
    const std::string path = kProfileLoadedPath;
    std::error_code ec;
    // IsLoaded comes first because a channel registered by an earlier call may have no file behind
    // it. The error_code overload turns a failed file check into "no file" instead of an
    // exception.
    if (engine::Resources::IsLoaded(path) ||
        std::filesystem::is_regular_file(engine::Resources::root() / (path + ".json"), ec))
        return engine::Resources::Load<Events::VoidGameEvent>(path);
    return engine::Resources::Add(path, std::make_unique<Events::VoidGameEvent>());
}

void SaveSystem::Awake() {
    // The channel first, so that the dependency check sees what the service will use.
    if (!OnProfileLoaded) OnProfileLoaded = SharedProfileLoadedChannel();
    Singleton::Awake();
}

void SaveSystem::CheckDependencies() {
    IsAssigned(OnProfileLoaded, "OnProfileLoaded");
}

void SaveSystem::OnEnable() {
    // A duplicate stays unsubscribed, so it adds no second rebuild per profile change.
    if (!IsDuplicate) Helper.Enable();
}

void SaveSystem::OnDisable() {
    Helper.Disable();
}

bool SaveSystem::IsAuthenticated() const {
    platform::IPlayServices* services = platform::IPlayServices::Current();
    return !SignInAbandoned && services != nullptr && services->IsAuthenticated();
}

ISaveSystem& SaveSystem::CurrentSaves() {
    if (IsAuthenticated()) return Cloud;
    return Offline;
}

void SaveSystem::SaveProfile(std::shared_ptr<Profile> profile, SaveCallback callback) {
    // Leaving here keeps the counted seconds in TimePlayed and does not call the callback.
    if (!profile || KeepInMemory) return;
    // The profile counts whole seconds; the fraction stays for the next save.
    float whole = std::floor(TimePlayed);
    // With TimePlayed at 12.75 the profile gains 12 and 0.75 stays behind.
    profile->TimePlayed += static_cast<std::uint64_t>(whole);
    TimePlayed -= whole;
    CurrentSaves().SaveProfile(std::move(profile), std::move(callback));
}

void SaveSystem::ReadProfile(std::shared_ptr<Profile> profile, ReadCallback callback) {
    if (SaveSeams::Active().DailyGoals != nullptr) SaveSeams::Active().DailyGoals->ResetTargets();
    // The pointer is copied, not moved, because the lines below still use the profile; it must not
    // be null.
    CurrentSaves().ReadProfile(profile, std::move(callback));
    if (profile->PlayerId.IsEmpty()) profile->PlayerId = Guid::NewGuid();
    if (platform::ICrashReporter* reporter = platform::ICrashReporter::Current())
        reporter->SetUserId(profile->PlayerId.ToString());
    if (OnProfileLoaded) OnProfileLoaded->Dispatch();
}

void SaveSystem::Update() {
    // Run time: the time away in a suspend (carried by the unscaled delta) is not play.
    if (GameStarted) TimePlayed += engine::Engine::Current().clock.runDeltaTime;
}

void SaveSystem::FixedUpdate() {
    bool signedIn = IsAuthenticated();
    // Reacts to the change from signed in to signed out, so one sign-out switches once. Setting
    // SignInAbandoned while signed in counts as such a change too.
    if (WasAuthenticated && !signedIn && PlayerProfile::CurrentProfile()) SwitchToOfflineProfile();
    WasAuthenticated = signedIn;
}

void SaveSystem::SwitchToOfflineProfile() {
    auto profile = Profile::OfflineProfile();
    profile->Tires = TireCapacity;
    ReadProfile(profile, nullptr);  // signed out: the device back end, at once
    // Made current after the read request, since the helper rebuilds the car customizations from
    // the ids the profile holds when it changes. The managers come next because they load from the
    // current profile.
    PlayerProfile::SetCurrentProfile(profile);
    ProfileManagers::LoadAll();
    std::string scene = engine::SceneManager::activeSceneName();
    if (scene.empty()) return;
    if (ReloadScene)
        ReloadScene(scene);
    else
        engine::SceneManager::LoadScene(scene);
}

}  // namespace Orrindale::Kestova::Saves

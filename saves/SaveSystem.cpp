/*
 * Keeps one SaveSystem for the game and sends profile reads and writes to the cloud or the device
 * back end, chosen anew at each call by whether play services are signed in. Awake and GetInstance
 * share g_instance to settle which component survives. Update gathers the play time that
 * SaveProfile moves into the profile, and FixedUpdate watches for a sign-out and then switches to
 * the offline profile.
 */
#include "saves/SaveSystem.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "platform/ICrashReporter.h"
#include "platform/IPlayServices.h"
#include "saves/PlayerProfile.h"
#include "saves/ProfileManagers.h"
#include "saves/SaveSeams.h"

namespace Orrindale::Kestova::Saves {

namespace {
engine::Ref<SaveSystem> g_instance;
constexpr const char* kTypeName = "Orrindale.Kestova.Saves.SaveSystem";
}  // namespace

SaveSystem* SaveSystem::GetInstance() {
    if (g_instance) return g_instance.get();
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) return nullptr;
    std::vector<SaveSystem*> found = engine->FindObjectsOfType<SaveSystem>();
    // Components that are being destroyed or marked as duplicates can still turn up in the search,
    // so they are dropped before the first one left becomes the instance.
    std::erase_if(found, [](SaveSystem* s) { return s->IsBeingDestroyed() || s->IsDuplicate; });
    if (found.empty()) {
        engine::GameObject& object = engine::GameObject::Create(kTypeName);
        g_instance = &object.AddComponent<SaveSystem>();  // Awake finds the instance set
        found.push_back(g_instance.get());
    }
    g_instance = found.front();
    if (g_instance->gameObject().parentObject() == nullptr)
        engine::GameObject::DontDestroyOnLoad(g_instance->gameObject());
    for (std::size_t i = 1; i < found.size(); ++i) engine::GameObject::Destroy(found[i]->gameObject());
    return g_instance.get();
}

void SaveSystem::Save() {
    if (SaveSystem* s = GetInstance()) s->SaveProfile(PlayerProfile::CurrentProfile(), nullptr);
}

void SaveSystem::Awake() {
    if (!g_instance) g_instance = this;
    SaveSystem* instance = GetInstance();
    // The first component to wake claims the empty slot. A later one marks itself before the
    // destroy call, so OnEnable and the search in GetInstance pass it over.
    if (instance != nullptr && instance != this) {
        IsDuplicate = true;
        engine::GameObject::Destroy(gameObject());
    }
}

void SaveSystem::OnEnable() {
    if (!IsDuplicate) Helper.Enable();
}

void SaveSystem::OnDisable() {
    Helper.Disable();
}

bool SaveSystem::IsAuthenticated() const {
    platform::IPlayServices* services = platform::IPlayServices::Current();
    return services != nullptr && services->IsAuthenticated();
}

ISaveSystem& SaveSystem::CurrentSaves() {
    if (IsAuthenticated()) return Cloud;
    return Offline;
}

void SaveSystem::SaveProfile(std::shared_ptr<Profile> profile, SaveCallback callback) {
    if (!profile) return;
    // The profile counts whole seconds; the fraction stays for the next save.
    float whole = std::floor(TimePlayed);
    // With 12.7 seconds gathered, 12 go to the profile and 0.7 stay, so repeated saves do not
    // count a second twice.
    profile->TimePlayed += static_cast<std::uint64_t>(whole);
    TimePlayed -= whole;
    CurrentSaves().SaveProfile(std::move(profile), std::move(callback));
}

void SaveSystem::ReadProfile(std::shared_ptr<Profile> profile, ReadCallback callback) {
    if (SaveSeams::DailyGoals != nullptr) SaveSeams::DailyGoals->ResetTargets();
    CurrentSaves().ReadProfile(profile, std::move(callback));
    if (profile->PlayerId.IsEmpty()) profile->PlayerId = Guid::NewGuid();
    if (platform::ICrashReporter* reporter = platform::ICrashReporter::Current())
        reporter->SetUserId(profile->PlayerId.ToString());
    OnProfileLoaded.Invoke();
}

void SaveSystem::Update() {
    if (GameStarted) TimePlayed += engine::Time::unscaledDeltaTime();
}

void SaveSystem::FixedUpdate() {
    bool signedIn = IsAuthenticated();
    // Acts on the change from signed in to signed out, so a session that was never signed in is
    // left alone, as is one without a current profile.
    if (WasAuthenticated && !signedIn && PlayerProfile::CurrentProfile()) SwitchToOfflineProfile();
    WasAuthenticated = signedIn;
}

void SaveSystem::SwitchToOfflineProfile() {
    auto profile = Profile::OfflineProfile();
    // Set before the read, so a value that the read stores takes its place.
    profile->Tires = TireCapacity;
    ReadProfile(profile, nullptr);  // signed out: the device back end, at once
    // The new profile becomes current before the managers load, and the scene is reloaded last,
    // after both.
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

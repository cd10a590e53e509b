#pragma once
// Where the current profile lives and how it moves between memory, the device and the cloud. A
// signed-in player's profile is the cloud saved game; otherwise the device's offline file. One
// instance per game (the base library's singleton), kept across scenes. Features call
// SaveSystem::Save() after every change worth keeping.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "core/events/VoidGameEvent.h"
#include "engine/core/Ref.h"
#include "saves/CloudSaves.h"
#include "saves/ISaveSystem.h"
#include "saves/OfflineSaves.h"
#include "saves/Saves.h"

namespace Orrindale::Kestova::Saves {

class SaveSystem : public Orrindale::Singleton<SaveSystem>, public ISaveSystem {
    ENGINE_COMPONENT(SaveSystem)
public:
    // Where the profile-loaded channel asset is found when a scene does not wire one.
    static constexpr const char* kProfileLoadedPath = "Events/ProfileLoaded";

    // Saves the current profile through the instance: the one call features make. Does nothing
    // without a running engine (nothing could have changed the profile then).
    static void Save();

    // Signed in, unless the start-up gave up waiting for the sign-in (SignInAbandoned).
    bool IsAuthenticated() const;
    // Set when the start-up's sign-in did not answer in time: the session goes on offline, as
    // after a failed sign-in, even if the sign-in answers later.
    bool SignInAbandoned = false;
    ISaveSystem& CurrentSaves();

    // Moves the whole seconds of play counted since the last save into the profile, then hands
    // it to the current back end. Nothing happens for a null profile.
    void SaveProfile(std::shared_ptr<Profile> profile, SaveCallback callback) override;
    // Targets back to their configured values, read through the current back end; then (right
    // after the request) a missing player id is made, the crash reporter learns it and
    // OnProfileLoaded is raised.
    void ReadProfile(std::shared_ptr<Profile> profile, ReadCallback callback) override;

    // The sign-out switch: the offline profile becomes current, the managers load from it and
    // the active scene is reloaded.
    void SwitchToOfflineProfile();

    void Awake() override;
    void CheckDependencies() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    // The channel asset at kProfileLoadedPath: read from the resource root when a file is there,
    // otherwise made once and registered under that path, so listeners that look it up by path
    // and a save system created on demand meet on the same channel.
    static Events::VoidGameEvent* SharedProfileLoadedChannel();

    OfflineSaves Offline;
    CloudSaves Cloud;
    bool GameStarted = false;
    // The current profile lives in memory only (a headless race without the player's profile):
    // saving does nothing, so no file is written.
    bool KeepInMemory = false;
    float TimePlayed = 0.0f;
    bool WasAuthenticated = false;
    Saves Helper;
    // Raised after every read request. A scene may wire its own channel; when none is wired by the
    // time the service wakes, the shared one is used.
    engine::Ref<Events::VoidGameEvent> OnProfileLoaded;
    // Tires a new profile starts with (the tire configuration's capacity); set by profile loading.
    std::uint8_t TireCapacity = 0;
    // Reloads a scene by name; the loading screen sets this to go through it (and an advert).
    std::function<void(const std::string&)> ReloadScene;
};

}  // namespace Orrindale::Kestova::Saves

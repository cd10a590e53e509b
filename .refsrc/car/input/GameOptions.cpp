/*
 * Reads and writes the player's options through the settings store and passes changes on to the
 * engine, the mixer and listeners. Setters save first and notify afterwards, so a listener that
 * reads the option back gets the new value. The store override, mixer hook and events sit in one
 * State per engine, while the option values live only in the store.
 */
#include "car/input/GameOptions.h"

#include <utility>

#include "core/balance/B.h"
#include "core/balance/C.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/SettingsStore.h"

namespace {

// The options' hooks and events belong to the engine: a new engine starts with none.
struct State {
    // Not owned; null means the default store.
    engine::SettingsStore* store = nullptr;
    GameOptions::MixerSwitch mixerSwitch;
    engine::CallbackList<ControlType> controlChanged;
    engine::CallbackList<> qualityChanged;
};

State& S() {
    return engine::Engine::Current().Services().Get<State>();
}

// Called as ::Store from the class's methods, where the member Store() would hide it.
void Store(const char* key, int value) {
    engine::SettingsStore& store = GameOptions::Store();
    store.SetInt(key, value);
    store.Save();  // logs its own failure; the value stays for this run
}

}  // namespace

void GameOptions::SetStore(engine::SettingsStore* store) {
    S().store = store;
}

engine::SettingsStore& GameOptions::Store() {
    return S().store ? *S().store : engine::SettingsStore::Default();
}

engine::CallbackList<ControlType>& GameOptions::OnControlChanged() {
    return S().controlChanged;
}

engine::CallbackList<>& GameOptions::OnQualityChanged() {
    return S().qualityChanged;
}

ControlType GameOptions::CurrentControl() {
    return static_cast<ControlType>(Store().GetInt(C::ControlPrefName, 0));
}

void GameOptions::SetCurrentControl(ControlType control) {
    ::Store(C::ControlPrefName, static_cast<int>(control));
    OnControlChanged().Invoke(control);
}

int GameOptions::CurrentQuality() {
    return Store().GetInt(C::QualityPrefName, engine::QualitySettings::GetQualityLevel());
}

void GameOptions::SetCurrentQuality(int quality) {
    // A level this build does not have (a store written by another build) would never match the
    // engine's and raise the event on every scene load; it stands for the nearest level instead.
    quality = engine::Mathf::Clamp(quality, 0, engine::QualitySettings::count() - 1);
    // Compared with the engine's level, not the stored one, so re-applying the running level
    // neither saves nor raises the event.
    if (engine::QualitySettings::GetQualityLevel() != quality) {
        engine::QualitySettings::SetQualityLevel(quality);
        ::Store(C::QualityPrefName, quality);
        // Raised last, when the engine and the store both hold the new level.
        OnQualityChanged().Invoke();
    }
    if (const GameBalance::GraphicsSettings* graphics = B::GraphicsSettings())
        engine::Application::SetTargetFrameRate(graphics->TargetFPS());
}

bool GameOptions::SoundIsMute() {
    return Store().GetInt(C::MutePrefName, 0) == 1;
}

void GameOptions::SetSoundIsMute(bool mute) {
    ::Store(C::MutePrefName, mute ? 1 : 0);
    // Has to follow the save, because the mixer update reads the mute flag back from the store.
    UpdateAudioMixer();
}

void GameOptions::UpdateAudioMixer() {
    const GameBalance::SoundSettings* sound = B::SoundSettings();
    if (sound == nullptr || !S().mixerSwitch) return;
    // Mute outranks pause: a muted game stays on the mute snapshot when the time scale drops to 0.
    const std::string& snapshot = SoundIsMute() ? sound->MuteSnapshot()
                                  : engine::Mathf::Approximately(engine::Time::timeScale(), 0.0f)
                                      ? sound->PauseSnapshot()
                                      : sound->StandartSnapshot();
    S().mixerSwitch(snapshot, kMixerTransitionSeconds);
}

void GameOptions::OnLoadScene() {
    UpdateAudioMixer();
    // Looks redundant but carries the stored level to an engine running at another one; when they
    // already agree, only the frame-rate target is set.
    SetCurrentQuality(CurrentQuality());
}

void GameOptions::Install(engine::Engine& engine) {
    // Each call adds another handler, so one call per engine is enough.
    engine.sceneLoaded.push_back([](engine::Scene&, engine::LoadSceneMode) { OnLoadScene(); });
}

void GameOptions::SetMixerSwitch(MixerSwitch mixerSwitch) {
    S().mixerSwitch = std::move(mixerSwitch);
}

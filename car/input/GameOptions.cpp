/*
 * Reads and writes player options through a replaceable store and pushes their effects to the
 * engine, the mixer callback and event listeners. Process-wide state sits in function-local
 * statics, created on first use. Once Install has run, scene loads reapply the mixer snapshot and
 * then the quality level.
 */
#include "car/input/GameOptions.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/QualitySettings.h"

namespace {

// Settings-store keys (the game's constants C::ControlPrefName, C::QualityPrefName, C::MutePrefName).
constexpr const char* kControlKey = "Control";
constexpr const char* kQualityKey = "Quality";
constexpr const char* kMuteKey = "Mute";

// Holds the fallback store and the hooks that other layers plug in. The store pointer is borrowed,
// so its target must outlive its use here; the two functions may be empty.
struct State {
    MemoryOptionsStore processStore;
    OptionsStore* store = nullptr;
    std::function<void(GameOptions::MixerSnapshot, float)> mixerSwitch;
    std::function<int()> targetFps;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void GameOptions::SetStore(OptionsStore* store) {
    S().store = store;
}

OptionsStore& GameOptions::Store() {
    return S().store ? *S().store : S().processStore;
}

OptionsEvent<ControlType>& GameOptions::OnControlChanged() {
    static OptionsEvent<ControlType> event;
    return event;
}

OptionsEvent<>& GameOptions::OnQualityChanged() {
    static OptionsEvent<> event;
    return event;
}

ControlType GameOptions::CurrentControl() {
    return static_cast<ControlType>(Store().GetInt(kControlKey, 0));
}

// The store is updated before listeners run, so CurrentControl() already reads the new scheme
// inside a callback.
void GameOptions::SetCurrentControl(ControlType control) {
    Store().SetInt(kControlKey, static_cast<int>(control));
    Store().Save();
    OnControlChanged().Raise(control);
}

int GameOptions::CurrentQuality() {
    return Store().GetInt(kQualityKey, engine::QualitySettings::GetQualityLevel());
}

void GameOptions::SetCurrentQuality(int quality) {
    // A level this build does not have (a store written by another build) would never match the
    // engine's and raise the event on every scene load; it stands for the nearest level instead.
    quality = engine::Mathf::Clamp(quality, 0, engine::QualitySettings::count() - 1);
    // Compares with the engine's level, not the stored one. With three levels a stored 5 becomes
    // 2, and if the engine is already at 2 nothing is written or raised.
    if (engine::QualitySettings::GetQualityLevel() != quality) {
        engine::QualitySettings::SetQualityLevel(quality);
        Store().SetInt(kQualityKey, quality);
        Store().Save();
        OnQualityChanged().Raise();
    }
    engine::Application::SetTargetFrameRate(TargetFPS());
}

bool GameOptions::SoundIsMute() {
    return Store().GetInt(kMuteKey, 0) == 1;
}

void GameOptions::SetSoundIsMute(bool mute) {
    Store().SetInt(kMuteKey, mute ? 1 : 0);
    Store().Save();
    UpdateAudioMixer();
}

void GameOptions::UpdateAudioMixer() {
    // Mute is tested first, so a muted game stays on the mute snapshot even while paused.
    const MixerSnapshot snapshot = SoundIsMute() ? MixerSnapshot::Mute
                                   : engine::Mathf::Approximately(engine::Time::timeScale(), 0.0f)
                                       ? MixerSnapshot::Pause
                                       : MixerSnapshot::Standard;
    if (S().mixerSwitch) S().mixerSwitch(snapshot, kMixerTransitionSeconds);
}

void GameOptions::OnLoadScene() {
    UpdateAudioMixer();
    // When no quality is stored, CurrentQuality() returns the engine's own level, so this only
    // refreshes the frame-rate target.
    SetCurrentQuality(CurrentQuality());
}

void GameOptions::Install(engine::Engine& engine) {
    engine.sceneLoaded.push_back([](engine::Scene&, engine::LoadSceneMode) { OnLoadScene(); });
}

void GameOptions::SetMixerSwitch(std::function<void(MixerSnapshot, float)> mixerSwitch) {
    S().mixerSwitch = std::move(mixerSwitch);
}

void GameOptions::SetTargetFpsSource(std::function<int()> source) {
    S().targetFps = std::move(source);
}

int GameOptions::TargetFPS() {
    return S().targetFps ? S().targetFps() : 60;
}

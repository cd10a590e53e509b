#pragma once
// The player's options: control scheme, graphics quality and sound mute, kept in the settings
// store under "Control", "Quality" and "Mute" and read from it every time they are asked for.
// Every change is saved at once, so options survive a crash as well as a normal exit.
#include <functional>
#include <string>

#include "car/input/ControlType.h"
#include "engine/core/CallbackList.h"

namespace engine {
class Engine;
class SettingsStore;
}  // namespace engine

class GameOptions {
public:
    // Arrows when nothing is stored.
    static ControlType CurrentControl();
    // Stores the value, then raises OnControlChanged with it.
    static void SetCurrentControl(ControlType control);

    // The engine's current level when nothing is stored.
    static int CurrentQuality();
    // Switches the engine, stores the level and raises OnQualityChanged only when the level
    // differs from the engine's; always sets the frame-rate target (the graphics settings').
    static void SetCurrentQuality(int quality);

    static bool SoundIsMute();
    // Stores 1 or 0, then UpdateAudioMixer().
    static void SetSoundIsMute(bool mute);

    // Moves the mixer, over half a second, to the mute snapshot when muted, else to the pause
    // snapshot while the time scale is 0, else to the standard one (snapshots of the sound
    // settings). The pause menu and tutorials call it whenever they change the time scale.
    static void UpdateAudioMixer();
    static constexpr float kMixerTransitionSeconds = 0.5f;

    // After every scene load: the mixer, then the quality re-applied (its frame-rate target).
    static void OnLoadScene();
    // Hooks OnLoadScene to the engine's scene loads.
    static void Install(engine::Engine& engine);

    static engine::CallbackList<ControlType>& OnControlChanged();
    static engine::CallbackList<>& OnQualityChanged();

    // The store the options live in: the process-wide settings store unless one is set for the
    // current engine (nullptr restores it). The store, the mixer switch and both events belong to
    // the current engine.
    static void SetStore(engine::SettingsStore* store);
    static engine::SettingsStore& Store();

    // Performs a mixer transition to the named snapshot; set by the audio layer on the current
    // engine. Without one nothing is switched.
    using MixerSwitch = std::function<void(const std::string& snapshot, float seconds)>;
    static void SetMixerSwitch(MixerSwitch mixerSwitch);
};

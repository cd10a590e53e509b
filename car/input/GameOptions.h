#pragma once
// The player's options: control scheme, graphics quality and sound mute, kept in the settings
// store under "Control", "Quality" and "Mute" and read from it every time they are asked for.
#include <functional>

#include "car/input/ControlType.h"
#include "car/input/OptionsEvent.h"
#include "car/input/OptionsStore.h"

namespace engine {
class Engine;
}

class GameOptions {
public:
    // Arrows when nothing is stored.
    static ControlType CurrentControl();
    // Stores the value, then raises OnControlChanged with it.
    static void SetCurrentControl(ControlType control);

    // The engine's current level when nothing is stored.
    static int CurrentQuality();
    // Switches the engine, stores the level and raises OnQualityChanged only when the level
    // differs from the engine's; always sets the frame-rate target.
    static void SetCurrentQuality(int quality);

    static bool SoundIsMute();
    // Stores 1 or 0, then UpdateAudioMixer().
    static void SetSoundIsMute(bool mute);

    // Moves the mixer, over half a second, to the mute snapshot when muted, else to the pause
    // snapshot while the time scale is 0, else to the standard one. The pause menu and tutorials
    // call it whenever they change the time scale.
    static void UpdateAudioMixer();
    static constexpr float kMixerTransitionSeconds = 0.5f;

    // After every scene load: the mixer, then the quality re-applied (its frame-rate target).
    static void OnLoadScene();
    // Hooks OnLoadScene to the engine's scene loads.
    static void Install(engine::Engine& engine);

    static OptionsEvent<ControlType>& OnControlChanged();
    static OptionsEvent<>& OnQualityChanged();

    // ---- Where the options meet the rest of the game ----
    // The store the options live in; the process-wide settings store unless one is set
    // (nullptr restores it).
    static void SetStore(OptionsStore* store);
    static OptionsStore& Store();

    enum class MixerSnapshot { Standard, Pause, Mute };
    // Performs a mixer transition; set by the audio layer. Without one nothing is switched.
    static void SetMixerSwitch(std::function<void(MixerSnapshot, float seconds)> mixerSwitch);
    // The frame rate to aim for (the graphics balance settings' target); 60 until one is set.
    static void SetTargetFpsSource(std::function<int()> source);
    static int TargetFPS();
};

#pragma once
// The game's audio mixer: "Master" with a "Cars" group (engines, tyres, backfires, collisions)
// and a "UI" group, and the three snapshots the player options switch between, named as the
// sound settings name them: standard (everything at full volume), pause (the cars silent, the
// interface still heard) and mute (silence). Install() hands the snapshot switch to GameOptions.
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"

class GameMixer {
public:
    static constexpr const char* kCarsGroup = "Cars";
    static constexpr const char* kUiGroup = "UI";

    // Made on first use with the snapshot names of the sound settings ("Standart", "Pause", "Mute"
    // when the settings are missing).
    static const std::shared_ptr<engine::AudioMixer>& Mixer();
    static std::shared_ptr<engine::AudioMixerGroup> Cars();
    static std::shared_ptr<engine::AudioMixerGroup> Ui();

    // GameOptions switches snapshots through this mixer from now on; an unknown snapshot name is
    // logged and changes nothing.
    static void Install();
};

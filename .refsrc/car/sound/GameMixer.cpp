/*
 * Builds the game's mixer once and serves its groups and snapshots. The group getters and the
 * switch handed to GameOptions all go through Mixer(), so they share one instance whichever is
 * called first.
 */
#include "car/sound/GameMixer.h"

#include "car/input/GameOptions.h"
#include "core/balance/B.h"
#include "engine/core/Log.h"

namespace {

std::shared_ptr<engine::AudioMixer> Build() {
    std::string standart = "Standart", pause = "Pause", mute = "Mute";
    if (GameBalance::SoundSettings* sound = B::SoundSettings()) {
        // An empty name in the settings keeps the default, so each snapshot has a name to be found
        // by.
        if (!sound->StandartSnapshot().empty()) standart = sound->StandartSnapshot();
        if (!sound->PauseSnapshot().empty()) pause = sound->PauseSnapshot();
        if (!sound->MuteSnapshot().empty()) mute = sound->MuteSnapshot();
    }
    auto mixer = engine::AudioMixer::Create("GameMixer");
    auto cars = mixer->AddGroup(GameMixer::kCarsGroup);
    mixer->AddGroup(GameMixer::kUiGroup);
    mixer->AddSnapshot(standart);  // the first one is where the mixer starts
    mixer->AddSnapshot(pause)->SetVolume(*cars, 0.0f);
    mixer->AddSnapshot(mute)->SetVolume(*mixer->master(), 0.0f);
    return mixer;
}

}  // namespace

const std::shared_ptr<engine::AudioMixer>& GameMixer::Mixer() {
    // Build() runs on the first call only, so snapshot names changed in the settings afterwards
    // have no effect.
    static const std::shared_ptr<engine::AudioMixer> mixer = Build();
    return mixer;
}

std::shared_ptr<engine::AudioMixerGroup> GameMixer::Cars() {
    return Mixer()->FindGroup(kCarsGroup);
}

std::shared_ptr<engine::AudioMixerGroup> GameMixer::Ui() {
    return Mixer()->FindGroup(kUiGroup);
}

void GameMixer::Install() {
    // Captures nothing and asks for the mixer at the moment of a switch.
    GameOptions::SetMixerSwitch([](const std::string& name, float seconds) {
        if (auto snapshot = Mixer()->FindSnapshot(name))
            snapshot->TransitionTo(seconds);
        else
            engine::Log::Warning("No mixer snapshot named \"" + name + "\"");
    });
}

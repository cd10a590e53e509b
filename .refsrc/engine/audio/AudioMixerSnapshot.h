#pragma once
// A named set of group volumes of one mixer. TransitionTo blends the mixer from wherever it is
// now to this snapshot over the given unscaled seconds, so it also runs while the game is paused.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioMixerGroup.h"

namespace engine {

class AudioMixer;

class AudioMixerSnapshot {
public:
    AudioMixerSnapshot(std::string name, std::weak_ptr<AudioMixer> mixer)
        : name_(std::move(name)), mixer_(std::move(mixer)) {}

    const std::string& name() const { return name_; }
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }

    // Groups not set here sit at full volume (1) in this snapshot.
    void SetVolume(const AudioMixerGroup& group, float volume);
    float volume(const AudioMixerGroup& group) const;

    // 0 or less switches at once. Nothing happens once the mixer is gone.
    void TransitionTo(float seconds) const;

private:
    std::string name_;
    std::weak_ptr<AudioMixer> mixer_;
    std::map<const AudioMixerGroup*, float> volumes_;
};

}  // namespace engine

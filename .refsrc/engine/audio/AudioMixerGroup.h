#pragma once
// A bus of the audio mixer. Sources routed to a group are scaled by its volume and every parent's.
// The mixer writes the volume as snapshots blend; the group itself is a plain value holder so a
// source may keep it (shared) even after the mixer is gone.
#include <memory>
#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
        : name_(std::move(name)), parent_(std::move(parent)) {}

    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
    float volume() const { return volume_; }  // linear, 0..1, this group alone
    float EffectiveVolume() const { return parent_ ? volume_ * parent_->EffectiveVolume() : volume_; }

private:
    friend class AudioMixer;
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    float volume_ = 1.0f;
};

}  // namespace engine

/*
 * Keeps volumes keyed by group address and starts a blend by handing itself to the mixer.
 */
#include "engine/audio/AudioMixerSnapshot.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace engine {

void AudioMixerSnapshot::SetVolume(const AudioMixerGroup& group, float volume) {
    // NaN, infinite and negative volumes are stored as 0; values above 1 are kept.
    volumes_[&group] = std::isfinite(volume) && volume > 0.0f ? volume : 0.0f;
}

float AudioMixerSnapshot::volume(const AudioMixerGroup& group) const {
    auto it = volumes_.find(&group);
    return it == volumes_.end() ? 1.0f : it->second;
}

void AudioMixerSnapshot::TransitionTo(float seconds) const {
    if (auto mixer = mixer_.lock()) mixer->BeginTransition(*this, seconds);
}

}  // namespace engine

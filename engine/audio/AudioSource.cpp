/*
 * Keeps the settings and playback state of a sound source and works out its channel gains. Play,
 * Stop, Pause and PlayOneShot only change flags, the position and the one-shot list;
 * AudioRenderer, a friend, moves the positions and ends finished voices. OnEnable enters the
 * source in the shared list the mixer walks and OnDisable takes it out. Clearing haveLastGains_
 * tells the mixer to start at the new gains instead of ramping from the old ones.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Built on first use, so it does not depend on the order of static initialisation. The pointers do
// not own their sources.
std::vector<AudioSource*>& Enabled() {
    static std::vector<AudioSource*> sources;
    return sources;
}

// An infinite value takes the fallback, not the nearer limit: infinite pitch gives 1, not 3. NaN
// has to be caught here, as clamp would pass it through.
float Sanitise(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

}  // namespace

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      group_(other.group_),
      loop_(other.loop_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      playOnAwake_(other.playOnAwake_),
      mute_(other.mute_),
      ignoreListenerPause_(other.ignoreListenerPause_),
      spatialBlend_(other.spatialBlend_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_),
      rolloffMode_(other.rolloffMode_) {}

const std::vector<AudioSource*>& AudioSource::enabledSources() {
    return Enabled();
}

void AudioSource::OnEnable() {
    entry_.Join(Enabled(), this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    entry_.Leave();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // This also ends the one-shots and rewinds, so a start time must be set after the clip.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetPriority(int priority) {
    priority_ = std::clamp(priority, 0, 256);
}

void AudioSource::SetVolume(float volume) {
    volume_ = Sanitise(volume, 0.0f, 1.0f, 0.0f);
}
void AudioSource::SetPitch(float pitch) {
    pitch_ = Sanitise(pitch, 0.0f, 3.0f, 1.0f);
}
void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = Sanitise(blend, 0.0f, 1.0f, 0.0f);
}
void AudioSource::SetMinDistance(float distance) {
    minDistance_ = Sanitise(distance, 0.0f, 1e9f, 1.0f);
}
void AudioSource::SetMaxDistance(float distance) {
    maxDistance_ = Sanitise(distance, 0.0f, 1e9f, 500.0f);
}

void AudioSource::Play() {
    if (!clip_ || !isActiveAndEnabled()) return;
    // Play when stopped honours a position set beforehand; on a running or paused source it restarts.
    if (playing_ || paused_) position_ = 0.0;
    playing_ = true;
    paused_ = false;
    // Only a silent source may start at its new gain without a ramp; a running one ramps on.
    if (oneShots_.empty()) haveLastGains_ = false;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
    oneShots_.clear();
    haveLastGains_ = false;
}

void AudioSource::Pause() {
    // An idle source is not marked paused; otherwise the next Play would discard a position set
    // beforehand.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    // Tested before the new voice is added, while an empty list still means silence.
    if (!playing_ && oneShots_.empty()) haveLastGains_ = false;
    // New voices go to the back, so the front one is the oldest.
    if (static_cast<int>(oneShots_.size()) >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back(Voice{std::move(clip), 0.0, Sanitise(volumeScale, 0.0f, 1e3f, 0.0f)});
    // One flag covers the whole source, so this also resumes a held clip and earlier one-shots.
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

float AudioSource::time() const {
    if (!clip_) return 0.0f;
    return static_cast<float>(position_ / clip_->frequency());
}

void AudioSource::SetTime(float seconds) {
    if (!clip_) return;
    const double frames = clip_->samples();
    const double p = std::isfinite(seconds) ? static_cast<double>(seconds) * clip_->frequency() : 0.0;
    // The very end is allowed: there the mixer finishes a clip that does not loop and wraps a
    // looping one to 0.
    position_ = std::clamp(p, 0.0, frames);
}

// With minDistance 1, a distance of 4 gives 1/4 = 0.25 in logarithmic mode; in linear mode with
// maxDistance 5 it gives 1 - 3/4 = 0.25.
float AudioSource::Attenuation(float distance) const {
    if (distance <= minDistance_) return 1.0f;
    if (rolloffMode_ == AudioRolloffMode::Linear) {
        // The first test also keeps the division below from meeting a zero or negative range.
        if (maxDistance_ <= minDistance_ || distance >= maxDistance_) return 0.0f;
        return 1.0f - (distance - minDistance_) / (maxDistance_ - minDistance_);
    }
    return minDistance_ / std::max(minDistance_, std::min(distance, std::max(maxDistance_, minDistance_)));
}

void AudioSource::ComputeGains(float& left, float& right) const {
    float gain = mute_ ? 0.0f : volume_;
    if (group_) gain *= group_->EffectiveVolume();
    left = right = gain;
    if (spatialBlend_ <= 0.0f || gain == 0.0f) return;

    // With no active listener the ear sits at the origin, unrotated.
    Vector3 earPosition(0.0f);
    Quaternion earRotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (AudioListener* ear = AudioListener::active()) {
        earPosition = ear->transform().position();
        earRotation = ear->transform().rotation();
    }
    const Vector3 offset = transform().position() - earPosition;
    const float distance = glm::length(offset);
    // The cosine between the direction to the source and the listener's right, from -1 to 1; a
    // source almost on the listener counts as centred, which avoids dividing by zero.
    const float pan = distance > 1e-4f ? glm::dot(offset, earRotation * kVectorRight) / distance : 0.0f;
    const float attenuation = Attenuation(distance);
    // Only the far side is turned down: pan 0.6 gives 0.4 left and 1 right.
    const float panLeft = pan > 0.0f ? 1.0f - pan : 1.0f;
    const float panRight = pan < 0.0f ? 1.0f + pan : 1.0f;
    // Mixes the flat and the 3D gain: blend 0.5, attenuation 0.5 and panLeft 0.4 give 0.5 + 0.1 =
    // 0.6 of the gain.
    left = gain * (1.0f - spatialBlend_ + spatialBlend_ * attenuation * panLeft);
    right = gain * (1.0f - spatialBlend_ + spatialBlend_ * attenuation * panRight);
}

}  // namespace engine

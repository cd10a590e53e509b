#pragma once
// Plays audio clips from a scene object. Playback advances in the audio system's mix, once per
// frame by the unscaled frame time (the game's time scale does not slow sounds), at `pitch` times
// the clip's own rate; `time` is the position in the clip in seconds. A sound played during a
// frame is mixed from that frame on, so waiting the clip's length from there finds it finished.
//
// Rules:
// - Play starts at `time` when stopped (0 unless set) and restarts at 0 when playing or paused.
// - A clip that is not looping stops by itself at its end; `time` is then 0 again. Stop does the
//   same at once and also ends the one-shots.
// - Pause holds the clip and the one-shots where they are; UnPause goes on. `isPlaying` is true
//   while the clip or a one-shot plays and the source is not paused. A listener pause holds the
//   sound without stopping it, so `isPlaying` stays true through it.
// - Setting a different clip stops the source; setting the same clip again changes nothing.
// - Disabling the component (or its object) stops it; enabling it plays when playOnAwake is set.
//   A disabled source (or one on an inactive object or a template) ignores Play and PlayOneShot.
// - Muted sources and sources at volume 0 keep advancing, they are only silent.
// - At most AudioRenderer::kMaxRealVoices playing sources are heard at once: the most important
//   by priority (0 first, 256 last), then the loudest; the others play on silently (their time
//   advances), as muted ones do, until a place is free.
// - spatialBlend 0 is 2D (no panning, no distance); 1 is 3D: attenuated with distance to the
//   active listener between minDistance and maxDistance and panned left and right.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"
#include "engine/core/EnabledListEntry.h"

namespace engine {

enum class AudioRolloffMode {
    Logarithmic,  // full inside minDistance, then minDistance / distance, held beyond maxDistance
    Linear,       // full inside minDistance, falling in a straight line to silence at maxDistance
};

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    // One-shots beyond this many at once replace the oldest.
    static constexpr int kMaxOneShots = 16;

    AudioSource() = default;
    AudioSource(const AudioSource& other);  // the settings, not the playback state

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // playback rate, 0..3
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    int priority() const { return priority_; }
    void SetPriority(int priority);  // 0 (most important) .. 256, 128 unless set
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore) { ignoreListenerPause_ = ignore; }

    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);  // 0..1
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float distance);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance);
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }

    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { group_ = std::move(group); }

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` over whatever else this source plays, with this source's settings, scaled.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    float time() const;
    void SetTime(float seconds);  // clamped into the clip

    // The gain the mix gives this source's channels now (volume, group, mute, distance, pan),
    // before the listener's global volume.
    void ComputeGains(float& left, float& right) const;
    // Distance factor of a 3D source `distance` away from the listener (1 at or inside minDistance).
    float Attenuation(float distance) const;

    void OnEnable() override;
    void OnDisable() override;

    // Enabled sources, for the mixer; main thread only.
    static const std::vector<AudioSource*>& enabledSources();

private:
    friend class AudioRenderer;

    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0.0;  // in clip frames
        float volumeScale = 1.0f;
    };

    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> group_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playOnAwake_ = true;
    bool mute_ = false;
    bool ignoreListenerPause_ = false;
    int priority_ = 128;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;

    // Playback state, owned by the main thread and advanced by the mix.
    bool playing_ = false;  // the clip voice
    bool paused_ = false;
    double position_ = 0.0;  // clip voice position in clip frames
    std::vector<Voice> oneShots_;
    float lastLeft_ = 0.0f, lastRight_ = 0.0f;  // gains of the previous mix block, to ramp from
    bool haveLastGains_ = false;
    EnabledListEntry<AudioSource> entry_;
};

}  // namespace engine

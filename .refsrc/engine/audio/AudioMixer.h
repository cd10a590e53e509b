#pragma once
// The audio mixer: a tree of groups under "Master" and the snapshots that set their volumes.
// The audio system advances every live mixer once per frame by the unscaled frame time, so a
// transition started while the game is paused (time scale 0) still completes on time.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"

namespace engine {

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static std::shared_ptr<AudioMixer> Create(std::string name);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
    // Under `parent` (a group of this mixer), or under Master when null.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name,
                                              std::shared_ptr<AudioMixerGroup> parent = nullptr);
    std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    // The first snapshot added is the one the mixer starts in.
    std::shared_ptr<AudioMixerSnapshot> AddSnapshot(std::string name);
    std::shared_ptr<AudioMixerSnapshot> FindSnapshot(const std::string& name) const;
    // The snapshot of the last transition (reached or still blending towards).
    const AudioMixerSnapshot* currentSnapshot() const { return target_; }
    bool inTransition() const { return transitionLength_ > 0.0f && elapsed_ < transitionLength_; }

    // Moves blending on by `unscaledSeconds`. The audio system calls AdvanceAll once per frame.
    void Advance(float unscaledSeconds);
    static void AdvanceAll(float unscaledSeconds);

private:
    friend class AudioMixerSnapshot;
    explicit AudioMixer(std::string name);
    void BeginTransition(const AudioMixerSnapshot& snapshot, float seconds);
    void ApplyBlend(float t);

    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::vector<std::shared_ptr<AudioMixerSnapshot>> snapshots_;
    const AudioMixerSnapshot* target_ = nullptr;
    std::vector<float> startVolumes_;  // parallel to groups_, captured when a transition begins
    float transitionLength_ = 0.0f;
    float elapsed_ = 0.0f;
};

}  // namespace engine

/*
 * Blends group volumes towards a target snapshot, a step per Advance. Starting a transition
 * records each group's volume and resets the clock; ApplyBlend then works out volumes between
 * those starts and the target from the elapsed share. With no transition running, Advance keeps
 * copying the target's volumes. Construction and destruction keep a shared list up to date, which
 * AdvanceAll walks.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Live mixers, for AdvanceAll. Touched only on the main thread.
std::vector<AudioMixer*>& LiveMixers() {
    static std::vector<AudioMixer*> mixers;
    return mixers;
}

}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    return std::shared_ptr<AudioMixer>(new AudioMixer(std::move(name)));
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
    LiveMixers().push_back(this);
}

AudioMixer::~AudioMixer() {
    std::erase(LiveMixers(), this);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name,
                                                      std::shared_ptr<AudioMixerGroup> parent) {
    // A parent belonging to another mixer falls back to Master just as null does, so the tree
    // stays within this mixer.
    if (!parent || std::find(groups_.begin(), groups_.end(), parent) == groups_.end()) parent = master();
    auto group = std::make_shared<AudioMixerGroup>(std::move(name), std::move(parent));
    // During a transition the group keeps its initial volume of 1 instead, and ApplyBlend moves
    // it.
    if (target_ != nullptr && !inTransition()) group->volume_ = target_->volume(*group);
    groups_.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g;
    return nullptr;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::AddSnapshot(std::string name) {
    auto snapshot = std::make_shared<AudioMixerSnapshot>(std::move(name), weak_from_this());
    snapshots_.push_back(snapshot);
    if (target_ == nullptr) BeginTransition(*snapshot, 0.0f);
    return snapshot;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(const std::string& name) const {
    for (const auto& s : snapshots_)
        if (s->name() == name) return s;
    return nullptr;
}

void AudioMixer::BeginTransition(const AudioMixerSnapshot& snapshot, float seconds) {
    target_ = &snapshot;
    startVolumes_.clear();
    for (const auto& g : groups_) startVolumes_.push_back(g->volume_);
    elapsed_ = 0.0f;
    // NaN, infinite and negative lengths become 0, which switches at once and never reaches the
    // division in Advance.
    transitionLength_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    if (transitionLength_ == 0.0f) ApplyBlend(1.0f);
}

void AudioMixer::ApplyBlend(float t) {
    for (size_t i = 0; i < groups_.size(); ++i) {
        AudioMixerGroup& g = *groups_[i];
        // Groups added since the transition began have no recorded start, so their present volume
        // serves. A recorded 1 heading for 0.2 gives 0.6 at t = 0.5.
        const float from = i < startVolumes_.size() ? startVolumes_[i] : g.volume_;
        const float to = target_->volume(g);
        g.volume_ = from + (to - from) * t;
    }
}

void AudioMixer::Advance(float unscaledSeconds) {
    if (target_ == nullptr) return;
    if (!inTransition()) {
        ApplyBlend(1.0f);  // picks up edits made to the current snapshot
        return;
    }
    if (std::isfinite(unscaledSeconds) && unscaledSeconds > 0.0f) elapsed_ += unscaledSeconds;
    // Frame times summed in floats fall a hair short of the length; that still counts as done.
    if (elapsed_ >= transitionLength_ * (1.0f - 1e-5f)) elapsed_ = transitionLength_;
    ApplyBlend(std::min(1.0f, elapsed_ / transitionLength_));
}

void AudioMixer::AdvanceAll(float unscaledSeconds) {
    for (AudioMixer* m : LiveMixers()) m->Advance(unscaledSeconds);
}

}  // namespace engine

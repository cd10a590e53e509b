/*
 * Tracks the enabled listeners and holds the pause flag and master volume in one shared state, so
 * both settings work and persist even while no listener is enabled.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct ListenerState {
    std::vector<AudioListener*> enabled;  // in enable order
    bool paused = false;
    float volume = 1.0f;
    bool warnedSeveral = false;
};

ListenerState& State() {
    static ListenerState s;
    return s;
}

}  // namespace

void AudioListener::OnEnable() {
    ListenerState& s = State();
    entry_.Join(s.enabled, this);
    // Tested after joining, so the count includes this listener; the flag is never cleared, so the
    // warning appears once per run.
    if (s.enabled.size() > 1 && !s.warnedSeveral) {
        s.warnedSeveral = true;
        Log::Warning("More than one audio listener is enabled; only the first one hears the scene.");
    }
}

void AudioListener::OnDisable() {
    entry_.Leave();
}

void AudioListener::SetPause(bool paused) {
    State().paused = paused;
}
bool AudioListener::pause() {
    return State().paused;
}
void AudioListener::SetVolume(float volume) {
    // std::clamp would let NaN through, hence the finite test; 1.7 becomes 1, but infinity becomes
    // 0.
    State().volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}
float AudioListener::volume() {
    return State().volume;
}

AudioListener* AudioListener::active() {
    const ListenerState& s = State();
    return s.enabled.empty() ? nullptr : s.enabled.front();
}

}  // namespace engine

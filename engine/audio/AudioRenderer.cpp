/*
 * Mixes the enabled sources into stereo blocks. Render and Advance cut a request into blocks;
 * RenderBlock gathers the sources that should move, ranks them when there are too many and passes
 * each to MixSource, which runs MixVoice for the clip and for each one-shot. The Silent flag drops
 * the samples but keeps the position arithmetic. The gains and listener volume stored by one block
 * are where the next block's ramps start, so blocks must run in playback order.
 */
#include "engine/audio/AudioRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {

// Adds `frames` frames of `clip` from `position` (in clip frames, advanced by `step` per output
// frame) into `out`, with gains ramping linearly from (l0, r0) to (l1, r1). Returns false when a
// clip that does not loop ran out; `position` is then meaningless. Silent, it only advances
// `position`, by the very same arithmetic, and `out` is not touched.
template <bool Silent>
bool MixVoice(const AudioClip& clip, double& position, double step, bool loop, float l0, float r0, float l1,
              float r1, float* out, int frames) {
    const float* data = clip.data().data();
    const int length = clip.samples();
    if (length == 0) return false;
    const double end = length;
    if (position >= end) {  // a position set at the very end
        if (!loop) return false;
        position = std::fmod(position, end);
    }
    // Dividing by the full count stops the ramp one step short of its target, which the next block
    // opens with: from 0 to 1 over 256 frames the last gain is 255/256.
    const float dl = (l1 - l0) / static_cast<float>(frames);
    const float dr = (r1 - r0) / static_cast<float>(frames);
    const bool stereo = clip.channels() == 2;
    for (int i = 0; i < frames; ++i) {
        if constexpr (Silent) {
            // Added frame by frame because a single step * frames could round differently from the
            // audible path.
            position += step;
            if (position >= end) {
                if (!loop) return false;
                position = std::fmod(position, end);
            }
            continue;
        }
        // The checks on entry and after each step keep the position below the clip's length, so
        // the index stays inside the data.
        const int index = static_cast<int>(position);
        const float frac = static_cast<float>(position - index);
        // The sample after the last one is the first one for a loop, the last one held otherwise.
        const int next = index + 1 < length ? index + 1 : (loop ? 0 : index);
        const float gl = l0 + dl * static_cast<float>(i);
        const float gr = r0 + dr * static_cast<float>(i);
        if (stereo) {
            const float a = data[2 * index] + (data[2 * next] - data[2 * index]) * frac;
            const float b = data[2 * index + 1] + (data[2 * next + 1] - data[2 * index + 1]) * frac;
            out[2 * i] += a * gl;
            out[2 * i + 1] += b * gr;
        } else {
            // Linear interpolation: position 4.25 takes three quarters of sample 4 and one quarter
            // of sample 5.
            const float s = data[index] + (data[next] - data[index]) * frac;
            out[2 * i] += s * gl;
            out[2 * i + 1] += s * gr;
        }
        position += step;
        if (position >= end) {
            if (!loop) return false;
            // A remainder rather than one subtraction, since a step may pass a short loop several
            // times: 32.5 in a clip of 10 frames becomes 2.5.
            position = std::fmod(position, end);
        }
    }
    return true;
}

}  // namespace

// A request for 600 frames runs as blocks of 256, 256 and 88; the pointer moves two floats per
// frame.
void AudioRenderer::Render(float* out, int frames) {
    while (frames > 0) {
        const int n = std::min(frames, kBlockFrames);
        RenderBlock<false>(out, n);
        out += 2 * n;
        frames -= n;
        framesRendered_ += n;
    }
}

void AudioRenderer::Advance(int frames) {
    while (frames > 0) {
        const int n = std::min(frames, kBlockFrames);
        RenderBlock<true>(nullptr, n);
        frames -= n;
        framesRendered_ += n;
    }
}

template <bool Silent>
void AudioRenderer::RenderBlock(float* out, int frames) {
    // Cleared first because the voices add to the buffer instead of overwriting it.
    if constexpr (!Silent) std::fill(out, out + 2 * frames, 0.0f);
    const bool listenerPaused = AudioListener::pause();
    candidates_.clear();
    for (AudioSource* source : AudioSource::enabledSources()) {
        // A held source is left out altogether, so its position stands still and it takes none of
        // the real voices.
        if (source->paused_ || (listenerPaused && !source->ignoreListenerPause_)) continue;
        if (!source->playing_ && source->oneShots_.empty()) continue;
        candidates_.push_back({source, 0.0f});
    }
    if (candidates_.size() > static_cast<std::size_t>(kMaxRealVoices)) {
        // The most important first, then the loudest; the rest play on unheard.
        for (Candidate& c : candidates_) {
            float left = 0.0f, right = 0.0f;
            c.source->ComputeGains(left, right);
            c.loudness = std::max(left, right);
        }
        // Stable, so sources equal in priority and loudness keep their order from the enabled
        // list.
        std::stable_sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
            if (a.source->priority_ != b.source->priority_) return a.source->priority_ < b.source->priority_;
            return a.loudness > b.loudness;
        });
    }
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        if (i < static_cast<std::size_t>(kMaxRealVoices))
            MixSource<Silent>(*candidates_[i].source, out, frames);
        else
            MixSource<true>(*candidates_[i].source, nullptr, frames);
    }

    const float volume = AudioListener::volume();
    if constexpr (Silent) {
        // Stored even though nothing is heard, so that the next audible block ramps from this
        // volume and not from an older one.
        lastVolume_ = volume;
        return;
    }
    const float from = lastVolume_ < 0.0f ? volume : lastVolume_;
    const float dv = (volume - from) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        const float g = from + dv * static_cast<float>(i);
        // Clamped only after all voices are summed and scaled, as the sum can pass full scale.
        out[2 * i] = std::clamp(out[2 * i] * g, -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(out[2 * i + 1] * g, -1.0f, 1.0f);
    }
    lastVolume_ = volume;
}

template <bool Silent>
void AudioRenderer::MixSource(AudioSource& source, float* out, int frames) {
    float left, right;
    source.ComputeGains(left, right);
    // Without earlier gains the ramp starts at its target, so a fresh sound opens at its full
    // gain.
    if (!source.haveLastGains_) {
        source.lastLeft_ = left;
        source.lastRight_ = right;
        source.haveLastGains_ = true;
    }
    const float l0 = source.lastLeft_, r0 = source.lastRight_;
    const double pitch = source.pitch_;

    if (source.playing_) {
        const AudioClip& clip = *source.clip_;
        // Clip frames per output frame: a 44100 Hz clip at pitch 1 moves 0.91875 and at pitch 2
        // moves 1.8375.
        const double step = pitch * clip.frequency() / kSampleRate;
        if (!MixVoice<Silent>(clip, source.position_, step, source.loop_, l0, r0, left, right, out, frames)) {
            source.playing_ = false;
            // MixVoice leaves the position past the end, so it is set back for the next Play.
            source.position_ = 0.0;
        }
    }
    auto& shots = source.oneShots_;
    for (size_t i = 0; i < shots.size();) {
        AudioSource::Voice& v = shots[i];
        const double step = pitch * v.clip->frequency() / kSampleRate;
        const float k = v.volumeScale;
        // One-shots ignore the source's loop setting; their scale applies to both ends of the
        // ramp.
        if (MixVoice<Silent>(*v.clip, v.position, step, false, l0 * k, r0 * k, left * k, right * k, out,
                             frames))
            ++i;
        else
            shots.erase(shots.begin() + static_cast<std::ptrdiff_t>(i));
    }
    source.lastLeft_ = left;
    source.lastRight_ = right;
}

}  // namespace engine

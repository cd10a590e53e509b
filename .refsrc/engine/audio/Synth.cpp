/*
 * Builds mono sample buffers by calculation. Generators turn a length in seconds and a sample rate
 * into a new buffer; envelopes, filters and mixing steps then change a buffer in place, in
 * whatever order the caller picks, and ToClip wraps the result as a one-channel clip. Lengths go
 * through Frames, so the same seconds and rate give the same sample count throughout. Oscillators
 * and filters keep their running state in doubles and narrow to float on output.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Residual that removes the step discontinuity of a naive saw or square (t: phase in [0, 1)).
double PolyBlep(double t, double dt) {
    // Just after the wrap the residual rises from -1 to 0 over one sample step; just before it, it
    // climbs from 0 towards 1. At t = 0 a saw is therefore -1 - (-1) = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Biquad {
    double b0, b1, b2, a1, a2;
};

// Filters in place from a silent history. The input is held in x because s is overwritten while
// later samples still need the unfiltered value.
void RunBiquad(Synth::Buffer& b, const Biquad& f) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& s : b) {
        const double x = s;
        const double y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        s = static_cast<float>(y);
    }
}

// Cookbook biquads (bilinear transform of the analogue prototypes).
enum class Kind { Low, High, Band };
Biquad Design(Kind kind, int rate, float frequency, float q) {
    // Keeps the frequency below half the rate, where the design breaks down, and the floor on q
    // below keeps alpha finite.
    const double f = std::clamp(static_cast<double>(frequency), 1.0, 0.49 * rate);
    const double w = kTwoPi * f / rate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * std::max(0.05, static_cast<double>(q)));
    const double a0 = 1.0 + alpha;
    double b0, b1, b2;
    switch (kind) {
        case Kind::Low:
            b0 = (1.0 - cw) / 2.0;
            b1 = 1.0 - cw;
            b2 = b0;
            break;
        case Kind::High:
            b0 = (1.0 + cw) / 2.0;
            b1 = -(1.0 + cw);
            b2 = b0;
            break;
        // Band form, with a gain of 1 at the centre frequency.
        default:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
    }
    // RunBiquad has no a0 term, so every coefficient is divided by it here.
    return {b0 / a0, b1 / a0, b2 / a0, -2.0 * cw / a0, (1.0 - alpha) / a0};
}

}  // namespace

std::uint32_t Synth::Random::NextBits() {
    // Xorshift step: a zero state would stay zero forever, so the state must be nonzero.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Synth::Random::Value() {
    // The top 24 bits fit a float exactly, so the result reaches 0 but never rounds up to 1.
    return static_cast<float>(NextBits() >> 8) * (1.0f / 16777216.0f);
}

float Synth::Random::Range(float lo, float hi) {
    return lo + (hi - lo) * Value();
}

size_t Synth::Frames(float seconds, int rate) {
    // Written as a negated comparison so that NaN also yields 0 frames.
    if (!(seconds > 0.0f) || rate <= 0) return 0;
    return static_cast<size_t>(std::llround(static_cast<double>(seconds) * rate));
}

Synth::Buffer Synth::Silence(float seconds, int rate) {
    return Buffer(Frames(seconds, rate), 0.0f);
}

Synth::Buffer Synth::Sine(float frequency, float seconds, int rate, float phase) {
    Buffer b(Frames(seconds, rate));
    const double w = kTwoPi * frequency / rate;
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<float>(std::sin(w * static_cast<double>(i) + phase));
    return b;
}

// Phase t counts cycles and is wrapped into [0, 1) after each sample, as PolyBlep requires.
Synth::Buffer Synth::Saw(float frequency, float seconds, int rate) {
    Buffer b(Frames(seconds, rate));
    const double dt = static_cast<double>(frequency) / rate;
    double t = 0.0;
    for (float& s : b) {
        s = static_cast<float>(2.0 * t - 1.0 - PolyBlep(t, dt));
        t += dt;
        t -= std::floor(t);
    }
    return b;
}

Synth::Buffer Synth::Square(float frequency, float seconds, int rate) {
    Buffer b(Frames(seconds, rate));
    const double dt = static_cast<double>(frequency) / rate;
    double t = 0.0;
    for (float& s : b) {
        double v = t < 0.5 ? 1.0 : -1.0;
        v += PolyBlep(t, dt);
        // The falling edge sits half a cycle later, so the phase is shifted by 0.5 and the
        // residual subtracted, opposite to the rising edge at 0.
        double t2 = t + 0.5;
        t2 -= std::floor(t2);
        v -= PolyBlep(t2, dt);
        s = static_cast<float>(v);
        t += dt;
        t -= std::floor(t);
    }
    return b;
}

Synth::Buffer Synth::Sweep(float f0, float f1, float seconds, int rate) {
    Buffer b(Frames(seconds, rate));
    if (b.empty()) return b;
    const double T = static_cast<double>(b.size()) / rate;
    // The logarithm needs f0 and f1 to be nonzero and of the same sign. Equal frequencies give k =
    // 0, which the phase formula below would divide by, hence its plain-tone branch. From 100 to
    // 200 Hz in one second, k is 0.693 and the sweep covers about 144 cycles.
    const double k = std::log(static_cast<double>(f1) / f0);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Phase is the integral of f0 · (f1/f0)^(t/T).
        const double phase =
            std::abs(k) < 1e-9 ? kTwoPi * f0 * t : kTwoPi * f0 * T / k * (std::exp(k * t / T) - 1.0);
        b[i] = static_cast<float>(std::sin(phase));
    }
    return b;
}

Synth::Buffer Synth::Harmonics(float fundamental, const std::vector<float>& amplitudes,
                               const std::vector<float>& phases, float seconds, int rate) {
    Buffer b(Frames(seconds, rate), 0.0f);
    std::vector<double> acc(b.size(), 0.0);
    for (size_t k = 0; k < amplitudes.size(); ++k) {
        const double f = static_cast<double>(fundamental) * static_cast<double>(k + 1);
        // Partials at or above half the rate would alias. With a 10 kHz fundamental at 48 kHz, the
        // 20 kHz partial stays and the 30 kHz one is left out.
        if (f >= 0.5 * rate || amplitudes[k] == 0.0f) continue;
        // A rotating phasor in double precision: exact enough over any clip length, far cheaper
        // than a sine per sample per partial.
        const double w = kTwoPi * f / rate;
        const double cw = std::cos(w), sw = std::sin(w);
        const double p = k < phases.size() ? phases[k] : 0.0;
        double c = std::cos(p), s = std::sin(p);
        const double a = amplitudes[k];
        for (size_t i = 0; i < acc.size(); ++i) {
            acc[i] += a * s;
            // Both new values need the old c and s, so the cosine waits in nc until s is updated.
            const double nc = c * cw - s * sw;
            s = s * cw + c * sw;
            c = nc;
        }
    }
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(acc[i]);
    return b;
}

Synth::Buffer Synth::Modes(const std::vector<Mode>& modes, float seconds, int rate) {
    Buffer b(Frames(seconds, rate), 0.0f);
    for (const Mode& m : modes) {
        if (m.frequency >= 0.5f * static_cast<float>(rate) || m.decay <= 0.0f) continue;
        const double w = kTwoPi * m.frequency / rate;
        // Per-sample factor that brings the envelope to 1/e, about 0.37, after decay seconds.
        const double fall = std::exp(-1.0 / (static_cast<double>(m.decay) * rate));
        double env = m.amplitude;
        for (size_t i = 0; i < b.size(); ++i) {
            b[i] += static_cast<float>(env * std::sin(w * static_cast<double>(i) + m.phase));
            env *= fall;
        }
    }
    return b;
}

Synth::Buffer Synth::Warble(float frequency, const std::vector<float>& amplitudes,
                            const std::vector<Wobble>& wobbles, float seconds, int rate) {
    Buffer b(Frames(seconds, rate), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Phase is the integral of the wandering frequency; each wobble adds a bounded term, so
        // after whole wobble cycles the phase is that of the plain tone.
        double cycles = t;
        for (const Wobble& w : wobbles)
            if (w.rate > 0.0f)
                cycles += w.depth * (std::cos(w.phase) - std::cos(kTwoPi * w.rate * t + w.phase)) /
                          (kTwoPi * w.rate);
        // Here cycles is warped time in seconds, not yet a cycle count. Its slope is 1 plus depth
        // times a sine for each wobble, so a depth of 0.01 swings the pitch by 1 percent either
        // way.
        const double phase = kTwoPi * frequency * cycles;
        double v = 0.0;
        for (size_t k = 0; k < amplitudes.size(); ++k) {
            // Partials rise in frequency, so the first one too high ends the loop. The test uses
            // the unwobbled pitch; stopping at 0.45 of the rate leaves about 11 percent for upward
            // swings.
            if (frequency * static_cast<float>(k + 1) >= 0.45f * static_cast<float>(rate)) break;
            v += amplitudes[k] * std::sin(static_cast<double>(k + 1) * phase);
        }
        b[i] = static_cast<float>(v);
    }
    return b;
}

Synth::Buffer Synth::Noise(float seconds, int rate, std::uint32_t seed) {
    Buffer b(Frames(seconds, rate));
    Random r(seed);
    for (float& s : b) s = r.Signed();
    return b;
}

// Attack and decay are cut to fit the buffer, while release counts back from its end and
// multiplies whatever stage it overlaps. With 1000 samples and a release of 300, sample 850 gets
// sustain times 150/300. A stage of zero length is never entered, so nothing divides by zero.
void Synth::Adsr(Buffer& b, int rate, float attack, float decay, float sustain, float release) {
    const size_t n = b.size();
    const size_t a = std::min(n, Frames(attack, rate));
    const size_t d = std::min(n - a, Frames(decay, rate));
    const size_t r = std::min(n, Frames(release, rate));
    for (size_t i = 0; i < n; ++i) {
        float g;
        if (i < a)
            g = static_cast<float>(i) / static_cast<float>(a);
        else if (i < a + d)
            g = 1.0f + (sustain - 1.0f) * static_cast<float>(i - a) / static_cast<float>(d);
        else
            g = sustain;
        if (i >= n - r) g *= static_cast<float>(n - i) / static_cast<float>(r);
        b[i] *= g;
    }
}

void Synth::Decay(Buffer& b, int rate, float attack, float decay) {
    const size_t a = Frames(attack, rate);
    // A decay of 0 or less leaves only the first sample after the attack audible.
    const double fall = decay > 0.0f ? std::exp(-1.0 / (static_cast<double>(decay) * rate)) : 0.0;
    double env = 1.0;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i < a) {
            b[i] *= static_cast<float>(i) / static_cast<float>(a);
        } else {
            b[i] *= static_cast<float>(env);
            env *= fall;
        }
    }
}

void Synth::FadeIn(Buffer& b, int rate, float seconds) {
    const size_t n = std::min(b.size(), Frames(seconds, rate));
    for (size_t i = 0; i < n; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Synth::FadeOut(Buffer& b, int rate, float seconds) {
    const size_t n = std::min(b.size(), Frames(seconds, rate));
    // Indexed from the end, so the last sample gets gain 0 and the fade mirrors FadeIn.
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Synth::LowPass(Buffer& b, int rate, float cutoff, float q) {
    RunBiquad(b, Design(Kind::Low, rate, cutoff, q));
}
void Synth::HighPass(Buffer& b, int rate, float cutoff, float q) {
    RunBiquad(b, Design(Kind::High, rate, cutoff, q));
}
void Synth::BandPass(Buffer& b, int rate, float centre, float q) {
    RunBiquad(b, Design(Kind::Band, rate, centre, q));
}

void Synth::OnePoleLowPass(Buffer& b, int rate, float cutoff) {
    // Share of the remaining distance covered per sample: about 0.123 for a 1 kHz cutoff at 48
    // kHz.
    const double k = 1.0 - std::exp(-kTwoPi * std::max(1.0f, cutoff) / rate);
    double y = 0.0;
    for (float& s : b) {
        y += k * (s - y);
        s = static_cast<float>(y);
    }
}

// Whatever runs past the end of dst is dropped; dst never grows.
void Synth::Mix(Buffer& dst, const Buffer& src, float gain, size_t offset) {
    for (size_t i = 0; i < src.size() && offset + i < dst.size(); ++i) dst[offset + i] += src[i] * gain;
}

void Synth::Multiply(Buffer& b, const Buffer& by) {
    // Samples beyond the end of the multiplier become silent.
    for (size_t i = 0; i < b.size(); ++i) b[i] *= i < by.size() ? by[i] : 0.0f;
}

void Synth::Scale(Buffer& b, float gain) {
    for (float& s : b) s *= gain;
}

float Synth::Peak(const Buffer& b) {
    float p = 0.0f;
    for (float s : b) p = std::max(p, std::abs(s));
    return p;
}

void Synth::Normalize(Buffer& b, float peak) {
    const float p = Peak(b);
    // A silent buffer has no peak to divide by and stays as it is.
    if (p > 0.0f) Scale(b, peak / p);
}

void Synth::Saturate(Buffer& b, float drive) {
    if (drive <= 0.0f) return;
    // Scales the curve so that an input of 1 still comes out as 1. With drive 2, an input of 0.5
    // becomes about 0.79, so quiet parts gain most.
    const float norm = 1.0f / std::tanh(drive);
    for (float& s : b) s = std::tanh(drive * s) * norm;
}

void Synth::TrimStart(Buffer& b, int rate, float seconds) {
    const size_t n = std::min(b.size(), Frames(seconds, rate));
    b.erase(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
}

// Blends the tail into the head and returns a buffer shorter by the crossfade. From 1000 samples
// with a crossfade of 100, 900 remain: the first is almost purely b[900], which naturally follows
// the last, b[899], so the wrap is smooth. Capping the crossfade at half the buffer keeps head and
// tail from overlapping.
Synth::Buffer Synth::MakeLoop(const Buffer& b, int rate, float crossfade) {
    const size_t x = std::min(Frames(crossfade, rate), b.size() / 2);
    const size_t length = b.size() - x;
    Buffer out(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(length));
    for (size_t i = 0; i < x; ++i) {
        // Sine and cosine gains have squares that sum to 1, which holds the power steady when head
        // and tail are unrelated, as in noise.
        const double t = (static_cast<double>(i) + 0.5) / static_cast<double>(x) * (std::numbers::pi / 2.0);
        out[i] = static_cast<float>(b[i] * std::sin(t) + b[length + i] * std::cos(t));
    }
    return out;
}

std::shared_ptr<AudioClip> Synth::ToClip(std::string name, Buffer samples, int rate) {
    return AudioClip::Create(std::move(name), 1, rate, std::move(samples));
}

}  // namespace engine

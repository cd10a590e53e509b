#pragma once
// Sound generators for clips made in code: oscillators, noise, envelopes, filters and the helpers
// to turn a buffer into a clip that loops without a click. Buffers are mono float samples at a
// given rate; generators return new buffers, shapers work in place. Everything is deterministic
// (noise takes a seed), so a recipe makes the same clip on every run and machine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class Synth {
public:
    using Buffer = std::vector<float>;

    // Small deterministic generator (xorshift32), for noise and for randomised recipes.
    class Random {
    public:
        explicit Random(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
        std::uint32_t NextBits();
        float Value();                    // [0, 1)
        float Range(float lo, float hi);  // [lo, hi)
        float Signed() { return Range(-1.0f, 1.0f); }

    private:
        std::uint32_t state_;
    };

    // A decaying partial of a struck body: amplitude × e^(−t / decay) × sin(2π f t + phase).
    struct Mode {
        float frequency;
        float amplitude;
        float decay;  // seconds to fall by a factor e
        float phase = 0.0f;
    };

    static size_t Frames(float seconds, int rate);
    static Buffer Silence(float seconds, int rate);

    // ---- Oscillators ----
    static Buffer Sine(float frequency, float seconds, int rate, float phase = 0.0f);
    // Band-limited (PolyBLEP) saw and square, so high notes do not alias.
    static Buffer Saw(float frequency, float seconds, int rate);
    static Buffer Square(float frequency, float seconds, int rate);
    // Exponential glide from f0 to f1 over the buffer.
    static Buffer Sweep(float f0, float f1, float seconds, int rate);
    // Sum of the partials k × fundamental (k = 1 .. amplitudes.size()) with the given phases
    // (radians, missing ones 0); partials at or above Nyquist are left out. Seamlessly periodic
    // when seconds × fundamental is whole.
    static Buffer Harmonics(float fundamental, const std::vector<float>& amplitudes,
                            const std::vector<float>& phases, float seconds, int rate);
    static Buffer Modes(const std::vector<Mode>& modes, float seconds, int rate);
    // A slow sinusoidal wander of a tone's frequency: × (1 + depth · sin(2π rate t + phase)).
    struct Wobble {
        float depth;
        float rate;
        float phase = 0.0f;
    };
    // Harmonics of a wandering fundamental (partials share its phase, so the tone stays one voice).
    // Seamlessly periodic when seconds × frequency and seconds × every wobble rate are whole.
    static Buffer Warble(float frequency, const std::vector<float>& amplitudes,
                         const std::vector<Wobble>& wobbles, float seconds, int rate);
    static Buffer Noise(float seconds, int rate, std::uint32_t seed);  // white, in [-1, 1)

    // ---- Envelopes (in place) ----
    // Linear attack, then decay, sustain at `sustain` and a linear release at the very end.
    static void Adsr(Buffer& b, int rate, float attack, float decay, float sustain, float release);
    // Linear attack, then e^(−t / decay).
    static void Decay(Buffer& b, int rate, float attack, float decay);
    static void FadeIn(Buffer& b, int rate, float seconds);
    static void FadeOut(Buffer& b, int rate, float seconds);

    // ---- Filters (in place; two-pole unless named otherwise) ----
    static void LowPass(Buffer& b, int rate, float cutoff, float q = 0.7071f);
    static void HighPass(Buffer& b, int rate, float cutoff, float q = 0.7071f);
    static void BandPass(Buffer& b, int rate, float centre, float q = 1.0f);
    static void OnePoleLowPass(Buffer& b, int rate, float cutoff);

    // ---- Combining ----
    // Adds src × gain into dst from frame `offset` on (what does not fit is left out).
    static void Mix(Buffer& dst, const Buffer& src, float gain = 1.0f, size_t offset = 0);
    static void Multiply(Buffer& b, const Buffer& by);  // ring/amplitude modulation
    static void Scale(Buffer& b, float gain);
    static float Peak(const Buffer& b);
    static void Normalize(Buffer& b, float peak);
    // Soft saturation, for grit: tanh(drive × x) / tanh(drive).
    static void Saturate(Buffer& b, float drive);
    // Drops the first `seconds` (e.g. a filter's settling).
    static void TrimStart(Buffer& b, int rate, float seconds);

    // Makes a loop of the buffer minus `crossfade` seconds: its last `crossfade` seconds are faded
    // into its start with equal-power curves, so the end runs on into the start with no jump.
    // Meant for noisy material; periodic material loops as it is when its length fits its period.
    static Buffer MakeLoop(const Buffer& b, int rate, float crossfade);

    static std::shared_ptr<AudioClip> ToClip(std::string name, Buffer samples, int rate);
};

}  // namespace engine

#include "car/sound/CarSoundClips.h"

#include <cmath>
#include <numbers>

#include "engine/audio/Synth.h"

using engine::Synth;

namespace {

constexpr int R = CarSoundClips::kSampleRate;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float Bump(float f, float centre, float width) {
    const float x = (f - centre) / width;
    return std::exp(-x * x);
}

// Noise coloured by `shape`, made into a loop of exactly `seconds`: generated longer, the filter's
// settling dropped, then the tail crossfaded into the head.
template <class Shape>
Synth::Buffer NoiseLoop(float seconds, std::uint32_t seed, Shape shape) {
    constexpr float settle = 0.1f, crossfade = 0.2f;
    Synth::Buffer b = Synth::Noise(seconds + settle + crossfade, R, seed);
    shape(b);
    Synth::TrimStart(b, R, settle);
    return Synth::MakeLoop(b, R, crossfade);
}

// Amplitude modulation from sines with whole cycles over the loop, so it repeats with it.
void Modulate(Synth::Buffer& b, std::initializer_list<Synth::Wobble> terms, float base = 1.0f) {
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / R;
        float g = base;
        for (const Synth::Wobble& w : terms) g += w.depth * std::sin(kTwoPi * w.rate * t + w.phase);
        b[i] *= g;
    }
}

// A small burst of grit: a few milliseconds of band-passed noise with a fast decay.
Synth::Buffer Grain(Synth::Random& rnd, float centre) {
    Synth::Buffer g = Synth::Noise(rnd.Range(0.003f, 0.009f), R, rnd.NextBits());
    Synth::BandPass(g, R, centre * rnd.Range(0.7f, 1.4f), 1.2f);
    Synth::Decay(g, R, 0.0003f, rnd.Range(0.001f, 0.003f));
    Synth::FadeOut(g, R, 0.001f);
    return g;
}

// Sprinkles `count` grains over [from, to) seconds of `b`.
void Scatter(Synth::Buffer& b, Synth::Random& rnd, int count, float from, float to, float centre,
             float gain) {
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<size_t>(rnd.Range(from, to) * R);
        Synth::Mix(b, Grain(rnd, centre), gain * rnd.Range(0.2f, 1.0f), at);
    }
}

// Ready for playing once: no clipping, no click at either end.
std::shared_ptr<engine::AudioClip> FinishOneShot(const char* name, Synth::Buffer b, float peak = 0.9f) {
    Synth::FadeIn(b, R, 0.0005f);
    Synth::Normalize(b, peak);
    Synth::FadeOut(b, R, 0.03f);
    return Synth::ToClip(name, std::move(b), R);
}

// One exhaust pop: a sharp crack over a falling boom.
Synth::Buffer Pop(Synth::Random& rnd, float strength) {
    Synth::Buffer crack = Synth::Noise(0.08f, R, rnd.NextBits());
    Synth::LowPass(crack, R, rnd.Range(3500.0f, 5500.0f));
    Synth::HighPass(crack, R, 180.0f);
    Synth::Decay(crack, R, 0.0004f, rnd.Range(0.009f, 0.016f));
    Synth::FadeOut(crack, R, 0.01f);
    Synth::Buffer boom = Synth::Sweep(rnd.Range(130.0f, 170.0f), rnd.Range(40.0f, 55.0f), 0.3f, R);
    Synth::Decay(boom, R, 0.001f, rnd.Range(0.04f, 0.06f));
    Synth::FadeOut(boom, R, 0.05f);  // its end must not cut off when mixed into a longer clip
    Synth::Mix(boom, crack, 1.3f);
    Synth::Scale(boom, strength);
    return boom;
}

// A struck body: its ringing modes, a low body thud and the click of the contact.
Synth::Buffer Strike(const std::vector<Synth::Mode>& modes, float seconds, float thudHz, float thudDecay,
                     float thudGain, float clickCutoff, float clickDecay, float clickGain,
                     std::uint32_t seed) {
    Synth::Buffer b = Synth::Modes(modes, seconds, R);
    Synth::Buffer thud = Synth::Sweep(thudHz, thudHz * 0.55f, seconds, R);
    Synth::Decay(thud, R, 0.001f, thudDecay);
    Synth::Mix(b, thud, thudGain);
    Synth::Buffer click = Synth::Noise(0.05f, R, seed);
    Synth::LowPass(click, R, clickCutoff);
    Synth::Decay(click, R, 0.0002f, clickDecay);
    Synth::FadeOut(click, R, 0.01f);
    Synth::Mix(b, click, clickGain);
    Synth::FadeIn(b, R, 0.0005f);  // modes with a phase would otherwise start on a step
    return b;
}

}  // namespace

const char* CarSoundClips::SurfaceName(Surface surface) {
    switch (surface) {
        case Surface::Metal:
            return "metal";
        case Surface::Concrete:
            return "concrete";
        case Surface::Plastic:
            return "plastic";
        case Surface::Wood:
            return "wood";
    }
    return "metal";
}

std::shared_ptr<engine::AudioClip> CarSoundClips::EngineLoop() {
    // One second holds whole cycles of every partial (multiples of the 30 Hz crank rate) and of
    // every modulation, so the loop point is invisible. Firing harmonics (even multiples) lead;
    // the half orders give the uneven, lumpy character of a real engine. Two broad resonances
    // stand in for the intake and the exhaust.
    constexpr float seconds = 1.0f;
    constexpr float crank = kEngineFiringHz / 2.0f;
    Synth::Random rnd(0xE7617E);
    std::vector<float> amps, phases;
    for (int k = 1; crank * static_cast<float>(k) < 6000.0f; ++k) {
        const float f = crank * static_cast<float>(k);
        float a = (k % 2 == 0 ? 1.0f : 0.3f) / std::pow(static_cast<float>(k), 0.9f);
        a *= 1.0f + 2.5f * Bump(f, 450.0f, 180.0f) + 1.2f * Bump(f, 1300.0f, 400.0f);
        if (k == 1) a *= 0.4f;
        amps.push_back(a);
        phases.push_back(rnd.Range(0.0f, kTwoPi));
    }
    Synth::Buffer tone = Synth::Harmonics(crank, amps, phases, seconds, R);
    Synth::Normalize(tone, 1.0f);

    // Combustion roar: band-passed noise pulsing with every firing.
    Synth::Buffer roar =
        NoiseLoop(seconds, 0xC0FFEE, [](Synth::Buffer& b) { Synth::BandPass(b, R, 1800.0f, 0.8f); });
    Synth::Normalize(roar, 1.0f);
    for (size_t i = 0; i < roar.size(); ++i) {
        const float pulse = 0.5f + 0.5f * std::cos(kTwoPi * kEngineFiringHz * static_cast<float>(i) / R);
        roar[i] *= pulse * pulse * pulse * pulse;
    }
    Synth::Mix(tone, roar, 0.35f);

    Modulate(tone, {{0.06f, 3.0f, 0.0f}, {0.04f, 7.0f, 1.0f}});
    Synth::Saturate(tone, 1.5f);
    Synth::Normalize(tone, 0.85f);
    return Synth::ToClip("engine_loop", std::move(tone), R);
}

std::shared_ptr<engine::AudioClip> CarSoundClips::AsphaltSlip() {
    // Two squealing tyres slightly apart in pitch, each wandering a little, over a hiss. Over two
    // seconds every tone and wobble completes whole cycles.
    constexpr float seconds = 2.0f;
    Synth::Buffer a = Synth::Warble(880.0f, {1.0f, 0.35f, 0.15f, 0.06f},
                                    {{0.025f, 2.5f, 0.0f}, {0.012f, 6.5f, 1.3f}}, seconds, R);
    Modulate(a, {{0.25f, 1.5f, 0.0f}}, 0.75f);
    Synth::Buffer b =
        Synth::Warble(1046.5f, {1.0f, 0.3f, 0.12f}, {{0.02f, 3.0f, 2.0f}, {0.01f, 8.5f, 0.4f}}, seconds, R);
    Modulate(b, {{0.3f, 2.0f, 2.0f}}, 0.7f);
    Synth::Mix(a, b, 0.8f);
    Synth::Buffer hiss =
        NoiseLoop(seconds, 0x5EA1, [](Synth::Buffer& n) { Synth::BandPass(n, R, 3000.0f, 0.7f); });
    Synth::Mix(a, hiss, 0.6f);
    Synth::Normalize(a, 0.8f);
    return Synth::ToClip("slip_asphalt", std::move(a), R);
}

std::shared_ptr<engine::AudioClip> CarSoundClips::GroundSlip() {
    // Gravel under a sliding tyre: a rumble of low noise and a dense crackle of stones.
    constexpr float seconds = 2.0f;
    Synth::Random rnd(0x6A7E1);
    Synth::Buffer b = NoiseLoop(seconds, 0x6A7E2, [&rnd](Synth::Buffer& n) {
        Synth::Buffer body = n;
        Synth::LowPass(body, R, 600.0f);
        Synth::BandPass(n, R, 1200.0f, 0.7f);
        Synth::Mix(n, body, 1.5f);
        Synth::Scale(n, 0.4f);
        Scatter(n, rnd, 900, 0.0f, static_cast<float>(n.size()) / R, 3500.0f, 0.5f);
    });
    Modulate(b, {{0.2f, 3.0f, 0.0f}, {0.1f, 5.5f, 2.0f}}, 0.85f);
    Synth::Normalize(b, 0.8f);
    return Synth::ToClip("slip_ground", std::move(b), R);
}

std::shared_ptr<engine::AudioClip> CarSoundClips::Backfire(int variant) {
    variant = ((variant % kBackfireVariants) + kBackfireVariants) % kBackfireVariants;
    Synth::Random rnd(0xBAC0F1u + static_cast<std::uint32_t>(variant) * 7919u);
    Synth::Buffer b = Synth::Silence(0.5f, R);  // the last pop starts at 0.15 s and lasts 0.3 s
    switch (variant) {
        case 0:  // one clean bang
            Synth::Mix(b, Pop(rnd, 1.0f));
            break;
        case 1:  // bang-bang
            Synth::Mix(b, Pop(rnd, 1.0f));
            Synth::Mix(b, Pop(rnd, 0.7f), 1.0f, static_cast<size_t>(0.085f * R));
            break;
        default:  // a stutter with crackle on the overrun
            Synth::Mix(b, Pop(rnd, 0.8f));
            Synth::Mix(b, Pop(rnd, 0.55f), 1.0f, static_cast<size_t>(0.06f * R));
            Synth::Mix(b, Pop(rnd, 1.0f), 1.0f, static_cast<size_t>(0.15f * R));
            Scatter(b, rnd, 25, 0.17f, 0.35f, 2500.0f, 0.3f);
            break;
    }
    Synth::Saturate(b, 2.0f);
    static const char* const names[] = {"backfire_0", "backfire_1", "backfire_2"};
    return FinishOneShot(names[variant], std::move(b));
}

std::shared_ptr<engine::AudioClip> CarSoundClips::CollisionThump(Surface surface) {
    Synth::Buffer b;
    switch (surface) {
        case Surface::Metal: {  // inharmonic ringing of a panel or barrier, with a crunch
            b = Strike({{160, 1.0f, 0.12f},
                        {423, 0.7f, 0.30f, 0.4f},
                        {787, 0.55f, 0.35f, 1.1f},
                        {1234, 0.45f, 0.28f, 2.0f},
                        {1811, 0.3f, 0.2f, 0.7f},
                        {2690, 0.2f, 0.12f, 2.5f},
                        {3810, 0.12f, 0.08f, 1.7f}},
                       0.9f, 95.0f, 0.06f, 1.2f, 9000.0f, 0.006f, 0.8f, 0x3E7A1);
            Synth::Buffer crunch = Synth::Noise(0.3f, R, 0x3E7A2);
            Synth::BandPass(crunch, R, 1500.0f, 0.9f);
            Synth::Decay(crunch, R, 0.001f, 0.05f);
            Synth::FadeOut(crunch, R, 0.05f);
            Synth::Mix(b, crunch, 0.5f);
            break;
        }
        case Surface::Concrete: {  // a dead, heavy thud and some grit
            b = Strike({{210, 0.25f, 0.03f}, {520, 0.12f, 0.02f}}, 0.6f, 120.0f, 0.07f, 1.0f, 700.0f, 0.04f,
                       1.4f, 0xC0C0);
            Synth::Random rnd(0xC0C1);
            Scatter(b, rnd, 14, 0.005f, 0.25f, 3000.0f, 0.25f);
            break;
        }
        case Surface::Plastic: {  // the hollow bonk of a cone, bouncing once
            const std::vector<Synth::Mode> cone{{310, 1.0f, 0.05f},
                                                {655, 0.6f, 0.04f, 0.8f},
                                                {1120, 0.35f, 0.03f, 1.9f},
                                                {1870, 0.2f, 0.02f, 0.3f}};
            b = Strike(cone, 0.5f, 140.0f, 0.03f, 0.4f, 2500.0f, 0.004f, 0.5f, 0x9C01);
            Synth::Buffer bounce =
                Strike({{330, 1.0f, 0.04f}, {690, 0.5f, 0.03f, 1.0f}, {1180, 0.3f, 0.02f, 2.2f}}, 0.35f,
                       150.0f, 0.02f, 0.3f, 2500.0f, 0.003f, 0.4f, 0x9C02);
            Synth::FadeOut(bounce, R, 0.05f);
            Synth::Mix(b, bounce, 0.35f, static_cast<size_t>(0.13f * R));
            break;
        }
        case Surface::Wood: {  // a dry knock of a post or sign
            b = Strike({{190, 1.0f, 0.06f},
                        {470, 0.75f, 0.045f, 0.6f},
                        {910, 0.5f, 0.03f, 1.4f},
                        {1530, 0.3f, 0.02f, 2.1f},
                        {2400, 0.15f, 0.012f, 0.9f}},
                       0.45f, 110.0f, 0.035f, 0.6f, 3000.0f, 0.005f, 0.7f, 0x300D);
            break;
        }
    }
    const std::string name = std::string("thump_") + SurfaceName(surface);
    return FinishOneShot(name.c_str(), std::move(b));
}

std::vector<CarSoundClips::Entry> CarSoundClips::All() {
    std::vector<Entry> all{{"engine_loop", true, EngineLoop()},
                           {"slip_asphalt", true, AsphaltSlip()},
                           {"slip_ground", true, GroundSlip()}};
    for (int v = 0; v < kBackfireVariants; ++v)
        all.push_back({"backfire_" + std::to_string(v), false, Backfire(v)});
    for (Surface s : kSurfaces)
        all.push_back({std::string("thump_") + SurfaceName(s), false, CollisionThump(s)});
    return all;
}

/*
 * Synthesises four short interface sounds from sweeps, filtered noise and sine tones, and hands
 * them out as shared clips. Each accessor keeps its clip in a function-local static, so the
 * synthesis runs on the first request and later calls return the same clip. Find maps a name onto
 * those accessors, so a lookup by name and a direct call give the same object.
 */
#include "ui/base/UISounds.h"

#include "engine/audio/Synth.h"

namespace Orrindale::Kestova {

namespace {

constexpr int kRate = 44100;
using engine::Synth;

std::shared_ptr<engine::AudioClip> MakeClick() {
    // A short knock: a falling blip over a burst of bright noise, gone within 60 ms.
    Synth::Buffer body = Synth::Sweep(1800.0f, 700.0f, 0.06f, kRate);
    Synth::Decay(body, kRate, 0.001f, 0.012f);
    Synth::Buffer snap = Synth::Noise(0.06f, kRate, 7u);
    Synth::HighPass(snap, kRate, 2500.0f);
    Synth::Decay(snap, kRate, 0.0005f, 0.004f);
    Synth::Mix(body, snap, 0.6f);
    // Normalising after the mix sets the level of the two layers together, whatever they add up
    // to.
    Synth::Normalize(body, 0.6f);
    return Synth::ToClip("ui_click", std::move(body), kRate);
}

std::shared_ptr<engine::AudioClip> MakeWhoosh(bool in, std::uint32_t seed) {
    // Air moving past: noise through a band that sweeps up (coming in) or down (going out).
    constexpr float kSeconds = 0.28f;
    Synth::Buffer air = Synth::Noise(kSeconds, kRate, seed);
    Synth::Buffer out(air.size(), 0.0f);
    constexpr int kSlices = 14;
    // At 44100 Hz, 0.28 s is about 12348 samples, so a slice is about 882 samples or 20 ms.
    // Samples left over by the division stay silent in out.
    const std::size_t slice = air.size() / kSlices;
    for (int i = 0; i < kSlices; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kSlices - 1);
        // t runs from 0 on the first slice to 1 on the last, so the centre goes from 500 to 3000
        // Hz coming in and from 3000 to 500 Hz going out.
        const float centre = in ? 500.0f + 2500.0f * t : 3000.0f - 2500.0f * t;
        Synth::Buffer part(air.begin() + static_cast<std::ptrdiff_t>(i * slice),
                           air.begin() + static_cast<std::ptrdiff_t>((i + 1) * slice));
        Synth::BandPass(part, kRate, centre, 1.2f);
        // Each filtered slice goes back to the offset it was cut from, so the slices follow one
        // another without overlapping.
        Synth::Mix(out, part, 1.0f, i * slice);
    }
    Synth::Adsr(out, kRate, in ? 0.12f : 0.03f, 0.05f, 0.7f, in ? 0.08f : 0.15f);
    Synth::OnePoleLowPass(out, kRate, 6000.0f);
    Synth::Normalize(out, 0.35f);
    return Synth::ToClip(in ? "ui_whoosh_in" : "ui_whoosh_out", std::move(out), kRate);
}

std::shared_ptr<engine::AudioClip> MakeTick() {
    Synth::Buffer tick = Synth::Sine(2400.0f, 0.03f, kRate);
    Synth::Decay(tick, kRate, 0.0005f, 0.006f);
    Synth::Normalize(tick, 0.3f);
    return Synth::ToClip("ui_tick", std::move(tick), kRate);
}

}  // namespace

const std::shared_ptr<engine::AudioClip>& UISounds::Click() {
    static const std::shared_ptr<engine::AudioClip> clip = MakeClick();
    return clip;
}

const std::shared_ptr<engine::AudioClip>& UISounds::WhooshIn() {
    static const std::shared_ptr<engine::AudioClip> clip = MakeWhoosh(true, 11u);
    return clip;
}

const std::shared_ptr<engine::AudioClip>& UISounds::WhooshOut() {
    static const std::shared_ptr<engine::AudioClip> clip = MakeWhoosh(false, 13u);
    return clip;
}

const std::shared_ptr<engine::AudioClip>& UISounds::Tick() {
    static const std::shared_ptr<engine::AudioClip> clip = MakeTick();
    return clip;
}

const std::shared_ptr<engine::AudioClip>& UISounds::Find(std::string_view name) {
    // The function returns a reference, so the null answer needs an object that outlives the call.
    static const std::shared_ptr<engine::AudioClip> none;
    if (name == "Click") return Click();
    if (name == "WhooshIn") return WhooshIn();
    if (name == "WhooshOut") return WhooshOut();
    if (name == "Tick") return Tick();
    return none;
}

}  // namespace Orrindale::Kestova

#pragma once
// Frame-time statistics over the last 1024 frames: the last frame, the mean, and the mean of the
// slowest 10 and of the slowest frame. Durations are unscaled seconds per frame. One per game,
// kept across scenes; the benchmark, the race's frame-rate event and the development overlay read
// it.
#include <array>
#include <cstdint>

#include "core/Singleton.h"

namespace Orrindale::Kestova {

class Framerate : public Orrindale::Singleton<Framerate> {
    ENGINE_COMPONENT(Framerate)
public:
    static constexpr std::int16_t Capacity = 1024;
    static constexpr std::int16_t OnePercentCount = 10;
    static constexpr std::int16_t ZeroOnePercentCount = 1;

    void Awake() override;
    void Update() override;

    // One frame of `seconds`: what Update does with the frame's unscaled duration.
    void Sample(float seconds);
    // Forgets every sample.
    void Reset();

    std::array<float, Capacity> Samples{};
    std::array<float, Capacity> Sorted{};  // scratch: the slowest entries end up at its end, in order
    std::int16_t SampleCount = 0;
    std::int16_t SampleIndex = 0;
    float Current = 0.0f;
    float Average = 0.0f;
    float LowOnePercent = 0.0f;
    float LowZeroOnePercent = 0.0f;

private:
    float MeanOfSlowest(int count) const;
};

}  // namespace Orrindale::Kestova

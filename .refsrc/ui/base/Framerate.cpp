#include "ui/base/Framerate.h"

#include <algorithm>
#include <functional>

#include "engine/core/Time.h"

namespace Orrindale::Kestova {

void Framerate::Awake() {
    Singleton::Awake();
    if (IsDuplicate) return;
    const float first = engine::Time::unscaledDeltaTime();
    Current = Average = LowOnePercent = LowZeroOnePercent = first;
}

void Framerate::Update() {
    Sample(engine::Time::unscaledDeltaTime());
}

void Framerate::Sample(float seconds) {
    Current = seconds;
    Samples[static_cast<std::size_t>(SampleIndex)] = seconds;
    SampleIndex = static_cast<std::int16_t>((SampleIndex + 1) % Capacity);
    if (SampleCount < Capacity) ++SampleCount;

    double sum = 0.0;
    for (int i = 0; i < SampleCount; ++i) sum += Samples[static_cast<std::size_t>(i)];
    Average = static_cast<float>(sum / SampleCount);

    // The empty slots hold 0, below every real duration, so the slowest entries of the whole
    // buffer are the slowest samples. Only those need to be in order: they go to the end of the
    // scratch copy, the slowest last.
    Sorted = Samples;
    const int slowest = std::min<int>(SampleCount, std::max(OnePercentCount, ZeroOnePercentCount));
    std::partial_sort(Sorted.rbegin(), Sorted.rbegin() + slowest, Sorted.rend(), std::greater<float>());
    LowOnePercent = MeanOfSlowest(std::min<int>(SampleCount, OnePercentCount));
    LowZeroOnePercent = MeanOfSlowest(std::min<int>(SampleCount, ZeroOnePercentCount));
}

float Framerate::MeanOfSlowest(int count) const {
    double sum = 0.0;
    for (auto it = Sorted.end() - count; it != Sorted.end(); ++it) sum += *it;
    return static_cast<float>(sum / count);
}

void Framerate::Reset() {
    Samples.fill(0.0f);
    SampleCount = 0;
    SampleIndex = 0;
}

}  // namespace Orrindale::Kestova

#pragma once
// One upgrade stage: what it costs and how much it adds to the base value once completed.
#include <cstdint>

struct CarTuningStage {
    std::uint32_t Cost = 0;  // coins
    float Increase = 0.0f;

    friend bool operator==(const CarTuningStage&, const CarTuningStage&) = default;
};

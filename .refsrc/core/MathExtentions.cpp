#include "core/MathExtentions.h"

#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"

namespace Orrindale {

int MathExtentions::LoopClamp(int value, int min, int max) {
    if (max <= min) return min;  // the stepping loop would never end
    const std::int64_t range = static_cast<std::int64_t>(max) - min;
    std::int64_t offset = (static_cast<std::int64_t>(value) - min) % range;
    if (offset < 0) offset += range;  // floor modulo: negative values wrap from the top
    return static_cast<int>(min + offset);
}

float MathExtentions::LoopClamp(float value, float min, float max) {
    const float range = max - min;
    if (!(range > 0.0f) || std::isinf(value)) return min;
    // The stepping loop is exact for the values the game passes (a step or two outside the range).
    // Far-away values jump close first: stepping would take forever, or never end once the range
    // is too small to change the value.
    if (std::fabs(value - min) > 16.0f * range) value = min + std::fmod(value - min, range);
    while (value < min) value += range;
    while (value >= max) value -= range;
    return value;
}

float MathExtentions::Abs(float value) {
    return std::fabs(value);
}

float MathExtentions::Clamp(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float MathExtentions::Clamp(float value, float min, float max) {
    if (value > max) value = max;
    if (value < min) value = min;
    return value;
}

float MathExtentions::AbsClamp(float value) {
    return Clamp(std::fabs(value), 0.0f, 1.0f);
}

float MathExtentions::AbsClamp(float value, float min, float max) {
    return Clamp(std::fabs(value), min, max);
}

int MathExtentions::ToInt(float value) {
    return engine::Mathf::RoundToInt(value);
}

float MathExtentions::Round(float value, int decimals) {
    const float scale = static_cast<float>(std::pow(10.0, decimals));
    return std::nearbyint(value * scale) / scale;
}

}  // namespace Orrindale

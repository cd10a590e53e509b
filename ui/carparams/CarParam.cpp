#include "ui/carparams/CarParam.h"

#include <algorithm>
#include <cmath>

#include "engine/core/JsonFields.h"

namespace Orrindale::Kestova {

void CarParam::UpdateRange(float value) {
    Range.Min = std::min(Range.Min, value);
    Range.Max = std::max(Range.Max, value);
}

float CarParam::Scale() const {
    // Wider than a float holds (a stray huge value) counts as no range rather than dividing by
    // infinity into zeros and NaNs.
    const double width = static_cast<double>(Range.Max) - static_cast<double>(Range.Min);
    if (!(width > 0.0) || !std::isfinite(static_cast<float>(width))) return 0.0f;
    return static_cast<float>((static_cast<double>(MaxRating) - MinRating) / width);
}

float CarParam::CalculateRating(float value) const {
    const float scale = Scale();
    if (scale == 0.0f) return MinRating;
    return MinRating + (value - Range.Min) * scale;
}

float CarParam::CalculateIncrease(float value) const {
    return std::fabs(value * Scale());
}

void CarParam::FromJson(const nlohmann::json& json) {
    ScriptableObject::FromJson(json);
    engine::ReadNumber(json, "MinRating", MinRating, -1000.0f, 1000.0f);
    engine::ReadNumber(json, "MaxRating", MaxRating, -1000.0f, 1000.0f);
    engine::ReadField(json, "PartName", PartName);
}

}  // namespace Orrindale::Kestova

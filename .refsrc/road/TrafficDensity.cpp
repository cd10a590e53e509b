/*
 * Computes the gaps between successive traffic cars from a base spacing, a random deviation and
 * two curves over the track. PreviewDistances walks the track by calling NextSpacing repeatedly,
 * so both use up draws from the caller's random stream.
 */
#include "road/TrafficDensity.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"

namespace Orrindale::Kestova {

float TrafficDensity::NextSpacing(float fraction, engine::RandomStream& random) const {
    // Separate statements fix the order of the draws; inside one expression C++ would leave it
    // open.
    const float r1 = random.Value();
    const float r2 = random.Value();
    const float sign = r2 < 0.5f ? 1.0f : -1.0f;
    // With base 60, deviation 20, curve values 1.2 and 1, r1 0.5 and a positive sign, the gap is
    // 72 + 10 = 82.
    return baseSpacing * spacingByDistance.Evaluate(fraction) +
           sign * baseDeviation * deviationByDistance.Evaluate(fraction) * r1;
}

std::vector<float> TrafficDensity::PreviewDistances(float length, engine::RandomStream& random) const {
    std::vector<float> out;
    // The negated comparison also turns away a NaN length.
    if (!HasSpacing() || !(length > 0.0f)) return out;
    // A curve may still bring the spacing to zero somewhere; a floor keeps the walk finite.
    const float floor = 0.01f * (baseSpacing - baseDeviation);
    for (float d = 0.0f; d <= length;) {
        out.push_back(d);
        d += std::max(floor, NextSpacing(d / length, random));
    }
    return out;
}

void TrafficDensity::FromJson(const nlohmann::json& json) {
    engine::ReadNumber(json, "baseSpacing", baseSpacing, 0.0f, kMaxSpacing);
    engine::ReadNumber(json, "baseDeviation", baseDeviation, 0.0f, kMaxSpacing);
    if (json.contains("spacingByDistance"))
        spacingByDistance = engine::AnimationCurve::FromJson(json.at("spacingByDistance"));
    if (json.contains("deviationByDistance"))
        deviationByDistance = engine::AnimationCurve::FromJson(json.at("deviationByDistance"));
}

}  // namespace Orrindale::Kestova

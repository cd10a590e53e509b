#pragma once
// One driving parameter on the car screen's common rating scale: the raw values of every car of
// the regime, base and fully upgraded, span `Range`, which maps linearly onto MinRating..MaxRating.
// The range starts inverted (Min the largest float, Max the lowest), so the first value seen sets
// both ends.
#include <limits>
#include <string>

#include "engine/core/ScriptableObject.h"

namespace Orrindale::Kestova {

class CarParam : public engine::ScriptableObject {
    ENGINE_ASSET(CarParam)
public:
    struct ParamsRange {
        float Min = std::numeric_limits<float>::max();
        float Max = std::numeric_limits<float>::lowest();
    };

    float MinRating = 1.0f;
    float MaxRating = 10.0f;
    std::string PartName;
    ParamsRange Range;

    void UpdateRange(float value);
    // MinRating at Range.Min, MaxRating at Range.Max, straight between (and beyond). A range of
    // no width (every car alike, or no car seen yet) rates everything MinRating.
    float CalculateRating(float value) const;
    // The rating a raw increase of `value` is worth, as a positive number; 0 for a range of no
    // width.
    float CalculateIncrease(float value) const;

    void FromJson(const nlohmann::json& json) override;

private:
    // MaxRating - MinRating per raw unit; 0 without a range.
    float Scale() const;
};

}  // namespace Orrindale::Kestova

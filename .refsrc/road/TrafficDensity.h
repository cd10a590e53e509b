#pragma once
// How far apart traffic cars follow each other along a track: a mean spacing and a largest random
// deviation, each scaled by a curve over the fraction of the track, so a stretch of road can be
// busier than another.
//
//   {"type": "Orrindale::Kestova::TrafficDensity", "baseSpacing": 60, "baseDeviation": 20,
//    "spacingByDistance": [[0, 1.2], [0.5, 0.8], [1, 1.2]], "deviationByDistance": [[0, 1], [1, 1]]}
//
// Sane ranges: baseSpacing and baseDeviation 0 to 10000 m (logged and kept otherwise).
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/RandomStream.h"
#include "engine/math/Types.h"

namespace Orrindale::Kestova {

class TrafficDensity : public engine::ScriptableObject {
    ENGINE_ASSET(TrafficDensity)
public:
    static constexpr float kMaxSpacing = 10000.0f;

    float baseSpacing = 20.0f;
    float baseDeviation = 0.0f;
    engine::AnimationCurve spacingByDistance = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    engine::AnimationCurve deviationByDistance = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    // Editor preview only.
    bool pendingVisualization = false;
    std::vector<engine::Vector3> editorVisualization;

    // The gap to the next car at `fraction` of the track. Two draws from `random`, in this order:
    // the size of the deviation, then its sign.
    float NextSpacing(float fraction, engine::RandomStream& random) const;
    // Spacing that keeps cars apart: positive even at its largest deviation below.
    bool HasSpacing() const { return baseSpacing > 0.0f && baseSpacing - baseDeviation > 0.0f; }
    // The preview: the track distances one walk along a track of `length` would put cars at.
    std::vector<float> PreviewDistances(float length, engine::RandomStream& random) const;

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Orrindale::Kestova

/*
 * Evaluates a tyre's friction curve as two eased pieces and a flat tail, and bounds its height.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    // The floor keeps the division below finite when extremumSlip is zero.
    const float exSlip = std::max(extremumSlip, 1e-6f);
    float value;
    if (s <= exSlip) {
        // Cubic with slope 1.5 · value / slip at zero and a flat top at the extremum.
        const float u = s / exSlip;
        value = extremumValue * (1.5f * u - 0.5f * u * u * u);
    } else if (s < asymptoteSlip) {
        // With the default curve, slip 0.31 gives u = 0.5 and a value of 0.875.
        const float u = (s - exSlip) / (asymptoteSlip - exSlip);
        const float smooth = u * u * (3.0f - 2.0f * u);
        value = extremumValue + (asymptoteValue - extremumValue) * smooth;
    } else {
        value = asymptoteValue;
    }
    return value * stiffness;
}

float WheelFrictionCurve::MaxValue() const {
    return std::max(extremumValue, asymptoteValue) * std::max(stiffness, 0.0f);
}

}  // namespace engine

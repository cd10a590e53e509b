/*
 * Turns a pair of slips into a pair of friction coefficients.
 */
#include "engine/physics/TyreModel.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector2 TyreModel::Combined(float forwardSlip, float sidewaysSlip, const WheelFrictionCurve& forward,
                            const WheelFrictionCurve& sideways) {
    const float exX = std::max(forward.extremumSlip, 1e-6f);
    const float exY = std::max(sideways.extremumSlip, 1e-6f);
    const float nx = forwardSlip / exX;
    const float ny = sidewaysSlip / exY;
    const float rho = std::sqrt(nx * nx + ny * ny);
    // Zero slip has no direction, and nx / rho would be 0 / 0.
    if (rho < 1e-9f) return Vector2(0.0f);
    const float fx = forward.Evaluate(rho * exX) * (nx / rho);
    // Negative because friction opposes the slide: a contact moving right is pushed left.
    const float fy = -sideways.Evaluate(rho * exY) * (ny / rho);
    return Vector2(fx, fy);
}

}  // namespace engine

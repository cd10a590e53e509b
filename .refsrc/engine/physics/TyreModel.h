#pragma once
#include "engine/math/Types.h"
#include "engine/physics/WheelFrictionCurve.h"

namespace engine {

// Combined-slip tyre friction. The forward and sideways slips are each scaled by their curve's
// extremum slip and combined into one slip magnitude; each curve is read at that magnitude and the
// force is shared out along the direction of the combined slip. A wheel that spins or locks
// therefore loses its side grip (power-over and handbrake slides), a wheel sliding sideways loses
// traction, and the total never leaves the friction ellipse given by the two curves.
class TyreModel {
public:
    // Friction per unit of load: x along the wheel's forward direction (positive pushes forwards),
    // y along its right (positive pushes to the right). forwardSlip > 0 means the wheel surface is
    // faster than the ground; sidewaysSlip > 0 means the contact slides to the right.
    static Vector2 Combined(float forwardSlip, float sidewaysSlip, const WheelFrictionCurve& forward,
                            const WheelFrictionCurve& sideways);
};

}  // namespace engine

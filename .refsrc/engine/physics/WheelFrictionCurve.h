#pragma once

namespace engine {

// Tyre friction against slip, in units of the tyre's load: rises from 0 to extremumValue at
// extremumSlip, falls to asymptoteValue at asymptoteSlip and stays there. stiffness scales both
// values (a wet or worn tyre has a lower stiffness, a loose surface too).
//
// Slip units used by WheelCollider: forward slip is the slip ratio (wheel surface speed minus
// ground speed, over the larger of the two), so −1 is a locked wheel and +1 a wheel spinning on the
// spot; sideways slip is the tangent of the slip angle, so 1 is a 45° slide.
struct WheelFrictionCurve {
    float extremumSlip = 0.12f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.5f;
    float asymptoteValue = 0.75f;
    float stiffness = 1.0f;

    // Friction coefficient at a slip (its sign is ignored). Smooth: the slope is zero at the
    // extremum and at the asymptote, so the slide sets in and settles without a kink.
    float Evaluate(float slip) const;
    // The largest value the curve reaches, used to bound the friction circle.
    float MaxValue() const;
};

}  // namespace engine

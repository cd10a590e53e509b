#pragma once
// Scalar maths with the semantics game code expects from a component engine: clamped lerps,
// angles in degrees that wrap at 360, rounding of halves to the even neighbour, and a tolerance
// compare scaled to the operands. Everything is float unless the name says Int.
#include <limits>

namespace engine {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive (denormal) float, not a "small" tolerance: use Approximately for that.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float f);
    static int Abs(int i);
    // +1 for zero and positive values, -1 for negative ones (never 0).
    static float Sign(float f);
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);

    // t is clamped to [0, 1]; use LerpUnclamped to extrapolate.
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Lerp along the shorter way round the circle (degrees); t clamped.
    static float LerpAngle(float a, float b, float t);
    // Steps by at most maxDelta and lands exactly on target when it is within reach.
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Wraps t into [0, length]; negative t wraps from the top.
    static float Repeat(float t, float length);
    // Goes 0 → length → 0 with period 2 × length.
    static float PingPong(float t, float length);
    // Hermite ease between from and to; t clamped.
    static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards target that reaches it in about smoothTime seconds and never
    // overshoots. currentVelocity is state kept by the caller between calls. maxSpeed caps the
    // speed (Infinity for none). A deltaTime <= 0 leaves current and the velocity unchanged.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);
    // True when a and b differ by less than a millionth of the larger magnitude (or by a few
    // denormals near zero), so the tolerance follows the size of the numbers compared.
    static bool Approximately(float a, float b);

    // Halves go to the even neighbour (0.5 → 0, 1.5 → 2, -2.5 → -2), as banker's rounding does.
    static float Round(float f);
    // The Int conversions saturate at the int range and map NaN to 0, so a wild float never
    // becomes undefined behaviour.
    static int RoundToInt(float f);
    static float Floor(float f);
    static float Ceil(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);

    static float Pow(float f, float p);
    static float Sqrt(float f);
    static float Exp(float power);
    // Natural logarithm; Log(f, base) for any base.
    static float Log(float f);
    static float Log(float f, float base);
    static float Log10(float f);

    // Trigonometry in radians (convert with Deg2Rad / Rad2Deg).
    static float Sin(float f);
    static float Cos(float f);
    static float Tan(float f);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan(float f);
    static float Atan2(float y, float x);

    // a modulo n rounded towards negative infinity, so the result has the sign of n: FloorMod(-1, 4)
    // is 3. Wraps negative indices into [0, n). Returns 0 for n == 0.
    static int FloorMod(int a, int n);
};

}  // namespace engine

#pragma once
// Small numeric helpers. Rounding goes to the nearest integer with halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4), as the game's maths expects everywhere.
namespace Orrindale {

class MathExtentions {
public:
    // Wraps into [min, max): below min adds (max - min) until inside, at or above max subtracts it.
    // An empty range (max <= min) gives min.
    static int LoopClamp(int value, int min, int max);
    static float LoopClamp(float value, float min, float max);

    static float Abs(float value);
    static float Clamp(float value);  // to [0, 1]
    // Caps at max first, then raises to min (so min wins when min > max).
    static float Clamp(float value, float min, float max);
    static float AbsClamp(float value);  // min(|value|, 1)
    static float AbsClamp(float value, float min, float max);

    // Nearest integer, halves to even; saturates outside the int range, NaN gives 0.
    static int ToInt(float value);
    // round(value * 10^decimals) / 10^decimals, halves to even.
    static float Round(float value, int decimals);
};

}  // namespace Orrindale

#pragma once
// Colour helpers: HSV conversion (hue, saturation, value each in [0, 1]), clamped lerps and the
// sRGB transfer curve for moving colours between gamma space (as authored) and linear space (as
// lit). Alpha is never gamma-converted.
#include "engine/math/Color32.h"
#include "engine/math/Types.h"

namespace engine {

class ColorUtil {
public:
    // Opaque colour from hue, saturation and value. The hue wraps (1.25 is 0.25). With hdr false
    // the channels are clamped to [0, 1]; with hdr true a value above 1 gives channels above 1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
    // Hue in [0, 1), saturation and value; grey gives hue 0 and saturation 0. Alpha is ignored.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);

    // All four channels; t clamped to [0, 1].
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);

    static float GammaToLinear(float value);
    static float LinearToGamma(float value);
    static Color GammaToLinear(const Color& color);
    static Color LinearToGamma(const Color& color);

    // Largest of r, g and b.
    static float MaxColorComponent(const Color& color);
};

}  // namespace engine

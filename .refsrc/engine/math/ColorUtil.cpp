/*
 * Converts colours between RGB and HSV, blends them, and applies the sRGB curve. Both HSV
 * directions measure hue in sixths of the circle, so the sectors of one match the offsets of the
 * other. Lerp clamps t and hands over to LerpUnclamped; the Color forms of the curve run the float
 * forms on r, g and b.
 */
#include "engine/math/ColorUtil.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Color ColorUtil::HSVToRGB(float h, float s, float v, bool hdr) {
    Color result(v, v, v, 1.0f);
    if (s != 0.0f && v != 0.0f) {
        // Six sectors around the hue circle; in each one channel is v, one is the floor p and one
        // ramps between them.
        const float sector = (h - std::floor(h)) * 6.0f;
        // For a tiny negative h the subtraction above can round to exactly 1, which makes sector
        // 6; the modulo brings that back to sector 0, red.
        const int index = Mathf::FloorMod(static_cast<int>(std::floor(sector)), 6);
        const float f = sector - std::floor(sector);
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        // Hue 0.25 with s and v at 1 gives sector 1.5, so index 1, f 0.5, p 0 and q 0.5: the
        // colour (0.5, 1, 0).
        switch (index) {
            case 0:
                result = {v, t, p, 1.0f};
                break;
            case 1:
                result = {q, v, p, 1.0f};
                break;
            case 2:
                result = {p, v, t, 1.0f};
                break;
            case 3:
                result = {p, q, v, 1.0f};
                break;
            case 4:
                result = {t, p, v, 1.0f};
                break;
            default:
                result = {v, p, q, 1.0f};
                break;
        }
    }
    if (!hdr) {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
    }
    return result;
}

void ColorUtil::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float max = Mathf::Max(rgb.r, Mathf::Max(rgb.g, rgb.b));
    const float min = Mathf::Min(rgb.r, Mathf::Min(rgb.g, rgb.b));
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float hue;  // in sixths of the circle
    // The offsets 0, 2 and 4 are where pure red, green and blue sit. The red branch goes negative
    // when blue exceeds green: (1, 0, 0.5) gives -0.5, which Repeat turns into a hue of about
    // 0.917.
    if (max == rgb.r)
        hue = (rgb.g - rgb.b) / delta;
    else if (max == rgb.g)
        hue = 2.0f + (rgb.b - rgb.r) / delta;
    else
        hue = 4.0f + (rgb.r - rgb.g) / delta;
    h = Mathf::Repeat(hue / 6.0f, 1.0f);
    // Repeat can return its length itself after rounding, and hue must stay below 1.
    if (h >= 1.0f) h = 0.0f;
}

Color ColorUtil::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color ColorUtil::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float ColorUtil::GammaToLinear(float value) {
    // Negative input also takes this straight piece, so pow below never gets a negative base.
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float ColorUtil::LinearToGamma(float value) {
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

Color ColorUtil::GammaToLinear(const Color& c) {
    return {GammaToLinear(c.r), GammaToLinear(c.g), GammaToLinear(c.b), c.a};
}

Color ColorUtil::LinearToGamma(const Color& c) {
    return {LinearToGamma(c.r), LinearToGamma(c.g), LinearToGamma(c.b), c.a};
}

float ColorUtil::MaxColorComponent(const Color& c) {
    return Mathf::Max(c.r, Mathf::Max(c.g, c.b));
}

}  // namespace engine

#include "engine/math/RandomStream.h"

#include <cmath>

#include "engine/math/ColorUtil.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

namespace engine {

float RandomStream::UnitFromBits(std::uint32_t bits) {
    // 24 bits fit a float's mantissa, so the steps are even and both ends are reachable.
    return static_cast<float>((bits >> 8) * (1.0 / 16777215.0));
}

float RandomStream::Value() {
    return UnitFromBits(NextUInt());
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    // Rejection instead of a plain modulo, which would favour the low values of most spans.
    const std::uint64_t span = static_cast<std::uint64_t>(std::int64_t{max} - std::int64_t{min});
    const std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % span;
    std::uint64_t draw = NextUInt();
    while (draw >= limit) draw = NextUInt();
    return static_cast<int>(std::int64_t{min} + static_cast<std::int64_t>(draw % span));
}

float RandomStream::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vector3 RandomStream::InsideUnitSphere() {
    // Rejection from the cube: uniform, and on average under two tries.
    while (true) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

Vector2 RandomStream::InsideUnitCircle() {
    while (true) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Vector3 RandomStream::OnUnitSphere() {
    // A uniform height and a uniform longitude give a uniform point on the sphere (Archimedes).
    const float z = Range(-1.0f, 1.0f);
    const float longitude = Value() * 2.0f * Mathf::PI;
    const float radius = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {radius * std::cos(longitude), radius * std::sin(longitude), z};
}

Quaternion RandomStream::RotationUniform() {
    // Shoemake's method: three uniform numbers give a uniform point on the unit 4-sphere.
    const float u1 = Value(), u2 = Value(), u3 = Value();
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    const float twoPi = 2.0f * Mathf::PI;
    return Quat::Normalize(Quaternion(b * std::cos(twoPi * u3), a * std::sin(twoPi * u2),
                                      a * std::cos(twoPi * u2), b * std::sin(twoPi * u3)));
}

Color RandomStream::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                             float valueMin, float valueMax, float alphaMin, float alphaMax) {
    const float h = Mathf::Lerp(hueMin, hueMax, Value());
    const float s = Mathf::Lerp(saturationMin, saturationMax, Value());
    const float v = Mathf::Lerp(valueMin, valueMax, Value());
    Color color = ColorUtil::HSVToRGB(h, s, v, true);
    color.a = Mathf::Lerp(alphaMin, alphaMax, Value());
    return color;
}

}  // namespace engine

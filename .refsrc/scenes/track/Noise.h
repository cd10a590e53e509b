#pragma once
// Repeatable pseudo-random values for laying out scenery: the same track always looks the same.
#include <cmath>
#include <cstdint>

namespace kestova::scenes::noise {

inline std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

inline std::uint32_t Hash(int a, int b, std::uint32_t seed = 0) {
    return Hash(static_cast<std::uint32_t>(a) * 0x9E3779B1U ^ Hash(static_cast<std::uint32_t>(b) + seed));
}

// In [0, 1).
inline float Unit(std::uint32_t h) {
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// Smooth value noise on a unit lattice, in [-1, 1].
inline float Value(float x, float z, std::uint32_t seed = 0) {
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float tx = x - fx, tz = z - fz;
    const float sx = tx * tx * (3.0f - 2.0f * tx), sz = tz * tz * (3.0f - 2.0f * tz);
    auto at = [&](int dx, int dz) { return Unit(Hash(ix + dx, iz + dz, seed)) * 2.0f - 1.0f; };
    const float a = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
    const float b = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
    return a + (b - a) * sz;
}

// Four octaves of value noise, roughly in [-1, 1]; `scale` is the size of the largest feature.
inline float Fractal(float x, float z, float scale, std::uint32_t seed = 0) {
    float sum = 0.0f, amplitude = 0.5f, frequency = 1.0f / scale;
    for (int octave = 0; octave < 4; ++octave) {
        sum +=
            amplitude * Value(x * frequency, z * frequency, seed + static_cast<std::uint32_t>(octave) * 101U);
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    return sum / 0.9375f;
}

}  // namespace kestova::scenes::noise

#pragma once
// A seeded stream of random numbers. Built on std::mt19937, whose output the C++ standard fixes
// exactly, and mapped to ranges by our own code rather than the <random> distributions (whose
// results differ between standard libraries), so a seed replays the same race everywhere.
#include <cstdint>
#include <random>

#include "engine/math/Types.h"

namespace engine {

class RandomStream {
public:
    static constexpr std::uint32_t kDefaultSeed = 5489u;

    explicit RandomStream(std::uint32_t seed = kDefaultSeed) : engine_(seed) {}

    // Restarts the stream: the same seed gives the same sequence.
    void InitState(int seed) { engine_.seed(static_cast<std::uint32_t>(seed)); }

    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform integer in [min, max): max is excluded. Returns min when max <= min.
    int Range(int min, int max);
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform point in the solid unit ball / disc, and on the unit sphere's surface.
    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();
    Vector3 OnUnitSphere();
    // Uniformly distributed orientation.
    Quaternion RotationUniform();
    // A colour from hue, saturation, value and alpha, each drawn uniformly between its
    // bounds, in that order (four draws).
    Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                   float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                   float alphaMin = 1.0f, float alphaMax = 1.0f);
    // The next raw 32 bits.
    std::uint32_t NextUInt() { return static_cast<std::uint32_t>(engine_()); }
    // How Value maps raw bits to [0, 1]: the top 24 bits, so 0 and 1 are both exact outcomes.
    static float UnitFromBits(std::uint32_t bits);

private:
    std::mt19937 engine_;
};

}  // namespace engine

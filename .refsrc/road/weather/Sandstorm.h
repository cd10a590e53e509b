#pragma once
// A sandstorm: the scene's fog closes in and opens up again at random. It waits a random time in
// [MinTimeout, MaxTimeout], then draws a new fog start distance in [MinValue, MaxValue] and moves
// the fog there over Duration seconds, then waits again. Frame time, scaled: a paused race holds
// the storm where it is.
//
// It draws from a stream of its own (seeded with Seed), so a storm never shifts the traffic or
// anything else that draws from the game's shared stream.
#include <cstdint>

#include "core/BaseBehaviour.h"
#include "engine/math/RandomStream.h"

namespace Orrindale::Kestova {

class Sandstorm : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(Sandstorm)
public:
    float MinValue = -80.0f;  // fog start distance, metres
    float MaxValue = 80.0f;
    float MinTimeout = 6.0f;  // seconds between changes
    float MaxTimeout = 14.0f;
    float Duration = 5.0f;  // seconds a change takes
    std::uint32_t Seed = 1;

    // Working values.
    float Target = 0.0f;
    float Timer = 0.0f;
    float Speed = 0.0f;

    // The scene's fog start distance.
    static float Current();
    static void SetCurrent(float distance);

    void Start() override;
    void Update() override;

private:
    float DrawTimeout();

    engine::RandomStream random_;
};

}  // namespace Orrindale::Kestova

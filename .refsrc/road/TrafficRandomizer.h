#pragma once
// Picks and paints new traffic cars: which definition (by the track's weights), which colour (by
// the definition's shades, or any colour), and the gap to the car before (the track's density).
// Every draw comes from the race's own random stream, seeded from the race's seed, so nothing
// else that rolls dice (backfires, particles) shifts the traffic.
#include <cstdint>
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/RandomStream.h"
#include "engine/math/Types.h"

namespace engine {
class GameObject;
}

namespace Orrindale::Kestova {

class TrackTraffic;
class TrafficCar;
class TrafficDensity;
class TrafficPool;

class TrafficRandomizer : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(TrafficRandomizer)
public:
    static constexpr const char* kPrimaryColor = "_DecalPrimaryColor";

    TrackTraffic* traffic = nullptr;
    TrafficDensity* density = nullptr;
    engine::Ref<TrafficPool> pool;
    std::string primaryColorId = kPrimaryColor;
    engine::RandomStream random;

    // Restarts the stream. When the randomizer wakes it is seeded from the game's shared stream
    // as it stands then (itself seeded from the run's seed), without drawing from it.
    void Seed(std::uint32_t seed) { random = engine::RandomStream(seed); }
    void Awake() override;
    // Fills the pool once: a group per definition, cars by the definitions' shares.
    void FillPool();
    bool PoolFilled() const { return filled_; }

    // A car ready to place (inactive, still under its group), or null when the draw picks no
    // definition.
    engine::GameObject* Next();
    engine::GameObject* Next(const TrafficCar& config);
    void Randomize(engine::GameObject& car, const TrafficCar& config);
    float NextSpacing(float fraction);
    bool Back(engine::GameObject& car);

    void Start() override;
    void CheckDependencies() override;

private:
    bool filled_ = false;
};

}  // namespace Orrindale::Kestova

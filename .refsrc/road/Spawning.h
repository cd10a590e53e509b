#pragma once
// Traffic around the player. Four borders move with the player's progress: the view ahead and
// behind, and the despawn borders further out. Every physics step each live traffic car is
// classed against them (in view, out of view, or to be removed at once); a car out of view is
// given despawnTimeout seconds of game time to come back; and at most one new car is put down a
// spacing beyond the view ahead, only when no other car already waits out there and fewer than
// maxTrafficCars are alive. Cars come from the randomizer (and its pool) and go back to it.
//
// The scene object is inactive until the race hands over its car (Init); a race without traffic
// never enables the component.
#include <cstdint>
#include <vector>

#include "car/TrafficStatistics.h"
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Types.h"
#include "road/TrackPosition.h"
#include "road/TrafficDistance.h"

class CarController;
class RouteProgress;
namespace engine {
class GameObject;
}

namespace Orrindale::Kestova {

class OutOfBounds;
class Track;
class TrafficRandomizer;
namespace AI {
class TrafficDriver;
}

class Spawning : public Orrindale::BaseBehaviour, public TrafficStatistics {
    ENGINE_COMPONENT(Spawning)
public:
    // After the cars and the race controller in every physics step.
    static constexpr int kExecutionOrder = 100;
    static constexpr float kSpawnLift = 0.1f;

    engine::Ref<::CarController> playerCar;
    RouteProgress* playerPosition = nullptr;
    engine::Ref<engine::Component> playerPositionComponent;  // the same tracker, to know it is alive
    engine::Ref<Track> track;
    std::vector<engine::Ref<OutOfBounds>> bounds;  // the volume under the road and every fall zone
    float viewDistanceAhead = 150.0f;
    float viewDistanceBehind = 30.0f;
    float speedMultiplier = 1.0f;  // metres per km/h
    float despawnDistanceAhead = 400.0f;
    float despawnDistanceBehind = 120.0f;
    engine::Ref<TrafficRandomizer> randomizer;
    float despawnTimeout = 5.0f;
    int maxTrafficCars = 10;  // replaced by the race's WorldLoading.MaxTrafficCars when it wakes

    // Scratch of the spawn under way.
    float distance = 0.0f;
    std::uint8_t lane = 1;
    bool opposite = false;
    engine::Vector3 spawn{0.0f};
    engine::Quaternion spawnRotation{1.0f, 0.0f, 0.0f, 0.0f};
    TrafficDistance trafficDistance = TrafficDistance::None;

    std::vector<engine::Ref<engine::GameObject>> trafficCars;
    std::vector<engine::Ref<AI::TrafficDriver>> trafficDrivers;
    std::vector<TrafficDistance> trafficDistances;
    std::vector<float> trafficTimeouts;
    int trafficAhead = 0;
    TrackPosition inViewAhead, inViewBehind, despawnAhead, despawnBehind;
    TrackPosition spawnCandidate;

    // Counters for reports: cars started, and the most alive at once.
    int spawned = 0;
    int aliveMax = 0;

    using Orrindale::BaseBehaviour::Init;
    // The race's car: its progress moves the borders. Enables the tracker, activates the spawner.
    void Init(::CarController& car);
    void StartTraffic();
    // Race over or revive offered: cars in view stop where they are, the rest go.
    void StopTraffic();
    // Takes a car out of its driver's hands and holds it with the handbrake.
    static void StopCar(engine::GameObject& car);
    // Player revived: every traffic car goes.
    void ResetTraffic();

    int Alive() const;
    // The race's results and telemetry read these (the track builder provides them).
    int TrafficAlive() const override { return Alive(); }
    int TrafficSpawned() const override { return spawned; }
    int TrafficAliveMax() const override { return aliveMax; }
    int PoolInstances() const override;
    // The class of a car at track position `position`, world point `world`, against the borders
    // last computed.
    TrafficDistance GetPlayerDistance(const TrackPosition& position, const engine::Vector3& world);
    // Moves the four borders to the player's progress distance `progress`.
    void ComputeBorders(float progress);
    float PlayerProgress() const;

    // `point` lies beyond `border` (further along the track's forward direction), or on it too.
    static bool IsBeyond(const engine::Vector3& point, const TrackPosition& border);
    static bool IsAtOrBeyond(const engine::Vector3& point, const TrackPosition& border);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void CheckDependencies() override;

    // One car on `laneNumber`, in or against the track's direction; false when none was started.
    bool SpawnTraffic(std::uint8_t laneNumber, bool against);

private:
    void Slots();
    void BorderAt(float d, TrackPosition& border);
    bool InBounds(const engine::Vector3& world);
    void DestroySlot(std::size_t slot);
    void ReturnCar(engine::GameObject& car);
    // The volumes' world boxes, taken once: a track has many fall zones and none of them moves,
    // so a car is tested against a volume only when it lies inside that volume's box.
    std::vector<engine::Bounds> boundsBoxes_;
};

}  // namespace Orrindale::Kestova

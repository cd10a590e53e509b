/*
 * Keeps traffic around the player's car: it takes cars from the randomizer, puts them on a lane
 * ahead of the view and gives them back when they fall too far away. Each physics step places four
 * borders around the player's progress, sorts the cars into in view, out of view or to be removed,
 * and then may add one car. Update runs the countdowns that remove cars which have left the view.
 * The four traffic arrays share one slot index, so SpawnTraffic fills and DestroySlot empties an
 * entry in all of them together.
 */
#include "road/Spawning.h"

#include <algorithm>

#include "car/WorldLoading.h"
#include "car/handling/CarController.h"
#include "car/handling/RouteProgress.h"
#include "car/input/UserControl.h"
#include "core/balance/C.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "road/HandbrakeDriver.h"
#include "road/OutOfBounds.h"
#include "road/Track.h"
#include "road/TrafficDriver.h"
#include "road/TrafficPool.h"
#include "road/TrafficRandomizer.h"

namespace Orrindale::Kestova {

void Spawning::CheckDependencies() {
    IsAssigned(track, "track");
    IsAssigned(randomizer, "randomizer");
}

void Spawning::Awake() {
    BaseBehaviour::Awake();
    maxTrafficCars = WorldLoading::Current().MaxTrafficCars;
    SetExecutionOrder(kExecutionOrder);
    Slots();
}

void Spawning::Start() {
    SetEnabled(maxTrafficCars > 0);
}

// Resizing keeps the entries already there, so Awake and Init can both call it; a negative limit
// counts as zero.
void Spawning::Slots() {
    const auto n = static_cast<std::size_t>(std::max(maxTrafficCars, 0));
    trafficCars.resize(n);
    trafficDrivers.resize(n);
    trafficDistances.resize(n, TrafficDistance::None);
    trafficTimeouts.resize(n, 0.0f);
}

void Spawning::Init(::CarController& car) {
    playerCar = &car;
    playerPosition = car.PositioningCar();
    playerPositionComponent = dynamic_cast<engine::Component*>(playerPosition);
    if (playerPositionComponent) playerPositionComponent->SetEnabled(true);
    Slots();
    gameObject().SetActive(true);
}

void Spawning::StartTraffic() {
    if (maxTrafficCars > 0) SetEnabled(true);
}

// Cars in view are braked where they stand, so they do not vanish in front of the player; the
// others are given back at once.
void Spawning::StopTraffic() {
    SetEnabled(false);
    for (std::size_t i = 0; i < trafficCars.size(); ++i) {
        if (!trafficCars[i]) continue;
        if (trafficDistances[i] == TrafficDistance::InView)
            StopCar(*trafficCars[i]);
        else
            DestroySlot(i);
    }
}

void Spawning::StopCar(engine::GameObject& car) {
    if (auto* input = car.GetComponent<UserControl>()) input->SetEnabled(false);
    if (auto* driver = car.GetComponent<AI::TrafficDriver>()) driver->SetEnabled(false);
    auto* handbrake = car.GetComponent<AI::HandbrakeDriver>();
    if (handbrake == nullptr) handbrake = &car.AddComponent<AI::HandbrakeDriver>();
    if (auto* controller = car.GetComponent<::CarController>()) handbrake->Init(*controller);
    handbrake->SetEnabled(true);
}

void Spawning::ResetTraffic() {
    for (std::size_t i = 0; i < trafficCars.size(); ++i)
        if (trafficCars[i]) DestroySlot(i);
}

int Spawning::Alive() const {
    return static_cast<int>(
        std::count_if(trafficCars.begin(), trafficCars.end(),
                      [](const engine::Ref<engine::GameObject>& car) { return bool(car); }));
}

int Spawning::PoolInstances() const {
    return randomizer && randomizer->pool ? randomizer->pool->Instances() : 0;
}

float Spawning::PlayerProgress() const {
    if (playerPosition == nullptr || !playerPositionComponent) return 0.0f;
    return playerPosition->CurrentDistance();
}

// Reads the side of the border from the sign of an angle, so the distance to it plays no part. A
// point exactly on the border is not beyond here, but it is in IsAtOrBeyond.
bool Spawning::IsBeyond(const engine::Vector3& point, const TrackPosition& border) {
    return engine::Vec::SignedAngle(point - border.coords, border.normal, engine::kVectorUp) > 0.0f;
}

bool Spawning::IsAtOrBeyond(const engine::Vector3& point, const TrackPosition& border) {
    return engine::Vec::SignedAngle(point - border.coords, border.normal, engine::kVectorUp) >= 0.0f;
}

// On a track 1000 long, 400 is looked up directly, while 1050 goes to the overflow lookup as 50,
// the part beyond the end.
void Spawning::BorderAt(float d, TrackPosition& border) {
    const float length = track->Length;
    if (d >= 0.0f && d <= length)
        track->GetPosition(d, border);
    else
        track->GetOverflowedPosition(d - length, border);
}

void Spawning::ComputeBorders(float progress) {
    BorderAt(progress + viewDistanceAhead, inViewAhead);
    BorderAt(progress - viewDistanceBehind, inViewBehind);
    BorderAt(progress + despawnDistanceAhead, despawnAhead);
    BorderAt(progress - despawnDistanceBehind, despawnBehind);
}

bool Spawning::InBounds(const engine::Vector3& world) {
    // The world boxes are cached and read again when the number of volumes changes, so the volumes
    // have to stay where they are. An unset volume gets a default box to keep the two lists in
    // step.
    if (boundsBoxes_.size() != bounds.size()) {
        boundsBoxes_.clear();
        for (const auto& volume : bounds)
            boundsBoxes_.push_back(volume && volume->trigger ? volume->trigger->bounds() : engine::Bounds());
    }
    for (std::size_t i = 0; i < bounds.size(); ++i)
        if (boundsBoxes_[i].Contains(world) && bounds[i] && bounds[i]->Contains(world)) return true;
    return false;
}

// Block numbers settle the cars between borders; in a block that holds a border, the car's point
// is compared with the border itself. With borders in blocks 3, 5, 8 and 10 from back to front,
// block 6 is in view, 4 and 9 are out of view, 2 and 11 are removed, and 3, 5, 8 and 10 need the
// point test.
TrafficDistance Spawning::GetPlayerDistance(const TrackPosition& position, const engine::Vector3& world) {
    const int b = position.block;
    const int DB = despawnBehind.block, VB = inViewBehind.block, VA = inViewAhead.block,
              DA = despawnAhead.block;
    const engine::Vector3& c = position.coords;
    if (InBounds(world) || b < DB || b > DA) return TrafficDistance::ForceDespawn;
    if (VB < b && b < VA) return TrafficDistance::InView;
    if ((VA < b && b < DA) || (DB < b && b < VB)) return TrafficDistance::OutOfView;

    TrafficDistance r = TrafficDistance::None;
    bool pastDespawnAhead = false;
    if (b == DA) {
        pastDespawnAhead = IsAtOrBeyond(c, despawnAhead);
        r = pastDespawnAhead ? TrafficDistance::ForceDespawn : TrafficDistance::OutOfView;
    }
    bool viewAheadRan = false;
    bool beyondViewAhead = false;
    if (b == VA && !pastDespawnAhead) {
        viewAheadRan = true;
        beyondViewAhead = IsBeyond(c, inViewAhead);
        r = beyondViewAhead ? TrafficDistance::OutOfView : TrafficDistance::InView;
    }
    if (b == VB) {
        // Borders can share a block, and a verdict from the front must stand. If the view-ahead
        // test ran, being beyond that border decides; if it did not, a car in the far despawn
        // block has already been found past the despawn border.
        const bool skip = viewAheadRan ? beyondViewAhead : b == DA;
        if (!skip) r = IsBeyond(c, inViewBehind) ? TrafficDistance::InView : TrafficDistance::OutOfView;
    }
    if (b == DB && r != TrafficDistance::InView && r != TrafficDistance::ForceDespawn)
        r = IsBeyond(c, despawnBehind) ? TrafficDistance::OutOfView : TrafficDistance::ForceDespawn;
    return r;
}

void Spawning::FixedUpdate() {
    if (!track || !randomizer) return;
    ComputeBorders(PlayerProgress());
    trafficAhead = 0;
    for (std::size_t i = 0; i < trafficCars.size(); ++i) {
        if (!trafficCars[i] || !trafficDrivers[i]) {
            if (trafficCars[i] || trafficDrivers[i]) DestroySlot(i);
            continue;
        }
        const TrackPosition position = trafficDrivers[i]->Position();
        trafficDistance = GetPlayerDistance(position, trafficCars[i]->transform().position());
        const TrafficDistance last = trafficDistances[i];
        // Leaving the view starts the countdown and coming back cancels it. A new car that has not
        // yet been seen has no countdown, so it can wait ahead.
        if (last == TrafficDistance::OutOfView && trafficDistance == TrafficDistance::InView)
            trafficTimeouts[i] = 0.0f;
        if (last == TrafficDistance::InView && trafficDistance == TrafficDistance::OutOfView)
            trafficTimeouts[i] = despawnTimeout;
        if (trafficDistance == TrafficDistance::ForceDespawn) {
            DestroySlot(i);
            continue;
        }
        // Counts unseen cars from the rear view border's block onward; one of them is enough to
        // hold back the next spawn.
        if (trafficDistance == TrafficDistance::OutOfView && position.block >= inViewBehind.block)
            ++trafficAhead;
        trafficDistances[i] = trafficDistance;
    }

    const float ahead = PlayerProgress() + viewDistanceAhead;
    if (ahead < 0.0f || ahead > track->Length) return;

    if (transform().childCount() == 0) {
        lane = static_cast<std::uint8_t>(randomizer->random.Value() < 0.5f ? 1 : 2);
        SpawnTraffic(lane, false);
    } else if (Alive() < maxTrafficCars && trafficAhead == 0) {
        lane = static_cast<std::uint8_t>(randomizer->random.Value() < 0.5f ? 1 : 2);
        opposite = randomizer->random.Value() < 0.5f;
        SpawnTraffic(lane, opposite);
    }
}

void Spawning::Update() {
    const float dt = engine::Time::deltaTime();
    for (std::size_t i = 0; i < trafficCars.size(); ++i) {
        // A timeout of zero means that no countdown is running.
        if (!trafficCars[i] || trafficTimeouts[i] <= 0.0f) continue;
        trafficTimeouts[i] -= dt;
        if (trafficTimeouts[i] <= 0.0f) DestroySlot(i);
    }
}

bool Spawning::SpawnTraffic(std::uint8_t laneNumber, bool against) {
    lane = laneNumber;
    opposite = against;
    const float p = PlayerProgress();
    const float kmh = playerCar ? playerCar->SpeedInHour() : 0.0f;
    // A fast player gets cars placed farther off. With a view of 200 and a multiplier of 2, 150
    // km/h gives 300, while 80 km/h stays at 200.
    const float k = std::max(viewDistanceAhead, speedMultiplier * std::max(0.0f, kmh));
    const float length = track->Length;
    distance = p + k + randomizer->NextSpacing(length > 0.0f ? (p + k) / length : 0.0f);

    BorderAt(distance, spawnCandidate);
    // Checked before a car is taken from the randomizer, so there is nothing to give back; a car
    // put here would already count as past the despawn border.
    if (IsAtOrBeyond(spawnCandidate.coords, despawnAhead)) return false;

    SpawnPoint point;
    track->GetSpawnPoint(distance, point, lane, opposite);
    engine::GameObject* car = randomizer->Next();
    if (car == nullptr) return false;
    spawn = point.coords + engine::Vector3(0.0f, kSpawnLift, 0.0f);
    spawnRotation = engine::Quat::LookRotation(point.direction, engine::kVectorUp);
    car->transform().SetParent(&transform(), false);
    car->transform().SetPositionAndRotation(spawn, spawnRotation);

    auto* controller = car->GetComponent<::CarController>();
    // The car is already out of the pool here, so each failure from now on has to pass through
    // ReturnCar.
    bool blocked = controller == nullptr || distance < 0.0f || distance > length;
    for (std::size_t i = 0; !blocked && i < trafficCars.size(); ++i) {
        if (!trafficCars[i]) continue;
        if (auto* other = trafficCars[i]->GetComponent<::CarController>())
            blocked = controller->InCollision(other->GetBounds());
    }
    auto* driver = car->GetComponent<AI::TrafficDriver>();
    if (blocked || driver == nullptr) {
        ReturnCar(*car);
        return false;
    }

    // The driver gets the distance along its lane, which can differ from the centre-line distance,
    // and must be set up before Position() is read below.
    driver->Init(*track, *controller, point.distance, lane, opposite);
    const auto slot =
        static_cast<std::size_t>(std::find_if(trafficCars.begin(), trafficCars.end(),
                                              [](const engine::Ref<engine::GameObject>& c) { return !c; }) -
                                 trafficCars.begin());
    if (slot >= trafficCars.size()) {
        ReturnCar(*car);
        return false;
    }
    trafficCars[slot] = car;
    trafficDrivers[slot] = driver;
    trafficDistances[slot] = GetPlayerDistance(driver->Position(), car->transform().position());
    trafficTimeouts[slot] = 0.0f;
    ++spawned;
    aliveMax = std::max(aliveMax, Alive());
    return true;
}

// The engine is reset while the car is still active. A car the randomizer does not take back is
// destroyed, so it is not left over in the scene.
void Spawning::ReturnCar(engine::GameObject& car) {
    if (auto* controller = car.GetComponent<::CarController>()) controller->ResetEngine();
    car.SetActive(false);
    if (!randomizer || !randomizer->Back(car)) engine::GameObject::Destroy(car);
}

void Spawning::DestroySlot(std::size_t slot) {
    if (trafficCars[slot]) ReturnCar(*trafficCars[slot]);
    trafficCars[slot] = nullptr;
    trafficDrivers[slot] = nullptr;
    trafficDistances[slot] = TrafficDistance::None;
    trafficTimeouts[slot] = 0.0f;
}

}  // namespace Orrindale::Kestova

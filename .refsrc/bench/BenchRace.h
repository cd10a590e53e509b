#pragma once
// A race's worth of real cars on a track scene, headless, for the benchmarks: the player's car and
// more, all built by CarBuilder (the catalogue's cars in turn) with their effects and sound, each
// driven by the autopilot along a forward lane with the throttle open, every car of a lane at that
// lane's pace (the autopilot does not overtake). The track is dune_highway (4.5 km), or the one
// named by KESTOVA_BENCH_TRACK. A car that nears the end of the track is put back at its start
// with a fresh autopilot (Recycle, outside any measured time).
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "car/autopilot/Autopilot.h"
#include "car/builder/CarBuilder.h"
#include "car/definition/DataCarPreset.h"
#include "car/handling/CarController.h"
#include "car/input/GameOptions.h"
#include "car/sound/GameMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/math/Quat.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/RenderSystem.h"
#include "scenes/CarCatalog.h"
#include "scenes/CarEffectsBuilder.h"
#include "scenes/DirectStart.h"
#include "scenes/SceneRegistry.h"

namespace bench_race {

using Clock = std::chrono::steady_clock;

inline const char* Track() {
    const char* named = std::getenv("KESTOVA_BENCH_TRACK");
    return named != nullptr && *named != '\0' ? named : "dune_highway";
}
constexpr float kLaneKmh[2] = {85.0f, 100.0f};  // cruise speed on forward lanes 1 and 2
constexpr float kRecycleBeforeEnd = 150.0f;     // metres short of the route's end

// Marks the start of every fixed step: it runs before every other component.
class StepStartProbe : public engine::Component {
    ENGINE_COMPONENT(StepStartProbe)
public:
    Clock::time_point* start = nullptr;
    void FixedUpdate() override { *start = Clock::now(); }
};

// Adds the time from the probe to the end of the contact delivery (the last system's stage).
class StepEndProbe : public engine::System {
public:
    Clock::time_point start{};
    double seconds = 0.0;
    int steps = 0;
    void FixedDeliver() override {
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++steps;
    }
};

struct RaceCar {
    CarController* car = nullptr;
    Autopilot* pilot = nullptr;
    float laneOffset = 0.0f;
    float cruiseKmh = 0.0f;
    engine::Vector3 startPosition{0.0f};
    engine::Quaternion startRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class Race {
public:
    // `carCount` cars in all: the player's, then the traffic, a car every 40 m on each of two
    // forward lanes ahead of it.
    explicit Race(int carCount = 21, int warmUpFrames = 300) {
        engine::Resources::SetRoot(KESTOVA_BENCH_ASSETS_DIR);
        engine.AddSystem<engine::RenderSystem>();
        engine.AddSystem<engine::AudioSystem>(false);
        GameMixer::Install();
        GameOptions::Install(engine);
        kestova::scenes::RegisterAll(engine);
        const std::vector<kestova::scenes::CarCatalog::Preset*> presets = kestova::scenes::CarCatalog::All();
        kestova::scenes::DirectStart::Current().carId = presets.front()->Id();
        kestova::scenes::DirectStart::Current().autopilot = true;
        engine.LoadScene(Track());

        Autopilot* player = engine.FindObjectOfType<Autopilot>();
        if (player == nullptr || !player->Route) {
            engine::Log::Error("bench race: the track has no player's car on a route");
            return;
        }
        route = player->Route.get();
        // Every car of a lane keeps the lane's pace, so that none runs into the one ahead.
        player->CruiseSpeedKmh = kLaneKmh[0];
        cars.push_back({player->Car.get(), player, player->LaneOffset, player->CruiseSpeedKmh,
                        player->Car->transform().position(), player->Car->transform().rotation()});

        for (int i = 0; i + 1 < carCount; ++i) {
            const std::uint8_t lane = static_cast<std::uint8_t>(1 + i % 2);
            const int pair = i / 2;  // two cars side by side every 40 m
            const float distance = 40.0f + 40.0f * static_cast<float>(pair) + (lane == 2 ? 20.0f : 0.0f);
            WaypointCircuit::RoutePoint at;
            if (!route->GetLanePoint(distance, lane, false, at)) continue;
            const WaypointCircuit::RoutePoint centre = route->GetRoutePoint(distance);
            engine::Vector3 forward = at.direction;
            forward.y = 0.0f;
            forward = glm::normalize(forward);
            const engine::Vector3 right(forward.z, 0.0f, -forward.x);
            CarPose pose;
            pose.position = at.position;
            pose.rotation = engine::Quat::LookRotation(forward);
            const kestova::scenes::CarCatalog::Preset& preset =
                *presets[static_cast<std::size_t>(i + 1) % presets.size()];
            engine::GameObject& object = CarBuilder::BuildCar(preset, pose);
            auto* car = object.GetComponent<CarController>();
            kestova::scenes::CarEffectsBuilder::AddCarEffects(
                object, car->BaseView ? &car->BaseView->gameObject() : nullptr);
            RaceCar entry{car,
                          nullptr,
                          glm::dot(at.position - centre.position, right),
                          kLaneKmh[lane - 1],
                          pose.position,
                          pose.rotation};
            entry.pilot = &NewPilot(entry);
            cars.push_back(entry);
        }

        probe = &engine.AddSystem<StepEndProbe>();
        auto& start = engine::GameObject::Create("Step start").AddComponent<StepStartProbe>();
        start.SetExecutionOrder(INT_MIN);
        start.start = &probe->start;
        // Off the line and up to speed.
        for (int i = 0; i < warmUpFrames; ++i) engine.Step();
    }

    bool ready() const { return route != nullptr; }

    // Puts the cars that near the end of the route back at their start, driving again; true when
    // it did (the new autopilots find their place on the route in the next frame's Start).
    bool Recycle() {
        bool any = false;
        for (RaceCar& entry : cars) {
            if (entry.pilot->routeDistance() < route->Length - kRecycleBeforeEnd) continue;
            entry.car->Respawn();
            engine::GameObject::Destroy(*entry.pilot);
            entry.pilot = &NewPilot(entry);
            any = true;
        }
        return any;
    }

    // One fixed step as the game runs it (a frame as long as the fixed step runs exactly one);
    // the seconds from the first FixedUpdate to the end of the contact delivery.
    double FixedStep() {
        probe->seconds = 0.0;
        probe->steps = 0;
        engine.Step(engine.clock.fixedDeltaTime);
        return probe->seconds;
    }

    static int WheelsDown(const CarController& car) {
        int wheels = 0;
        for (const Wheel& wheel : car.Wheels)
            wheels += wheel.WheelCollider && wheel.WheelCollider->isGrounded() ? 1 : 0;
        return wheels;
    }
    // Cars without a wheel on the ground.
    int Stuck() const {
        int stuck = 0;
        for (const RaceCar& entry : cars) stuck += WheelsDown(*entry.car) == 0 ? 1 : 0;
        return stuck;
    }
    double MeanKmh() const {
        double kmh = 0.0;
        for (const RaceCar& entry : cars) kmh += entry.car->SpeedInHour() / static_cast<double>(cars.size());
        return kmh;
    }
    void ListCars(std::FILE* out) const {
        for (const RaceCar& entry : cars)
            std::fprintf(out, "%-12s %5.1f km/h, %d wheels down, %4.0f of %4.0f m, upright %.2f\n",
                         entry.car->PlayerName.c_str(), entry.car->SpeedInHour(), WheelsDown(*entry.car),
                         entry.pilot->routeDistance(), route->Length, entry.car->transform().up().y);
    }

    engine::Engine engine;
    WaypointCircuit* route = nullptr;
    std::vector<RaceCar> cars;
    StepEndProbe* probe = nullptr;

private:
    Autopilot& NewPilot(const RaceCar& entry) {
        auto& pilot = entry.car->gameObject().AddComponent<Autopilot>();
        pilot.Route = route;
        pilot.LaneOffset = entry.laneOffset;
        pilot.CruiseSpeedKmh = entry.cruiseKmh;
        return pilot;
    }
};

}  // namespace bench_race

// A race's worth of real cars on a track scene, headless: the player's car and 20 more, all built
// by CarBuilder (the catalogue's cars in turn) with their effects and sound, each driven by the
// autopilot along a forward lane with the throttle open, every car of a lane at that lane's pace
// (the autopilot does not overtake). The track is dune_highway (4.5 km), or the one named by
// KESTOVA_BENCH_TRACK; KESTOVA_BENCH_CARS=1 lists every car's state at the end. Measured:
//   * BM_CarFixedStep: one fixed step alone: every FixedUpdate (CarController's engine, gearbox,
//     steering help and wheel slips among them), the physics simulation with the wheel colliders,
//     and the contact delivery;
//   * BM_CarFrame: one whole 1/60 s frame as the game runs it (on average 0.83 fixed steps, then
//     the autopilots, wheel models, smoke and skid trails, sounds, culling and the audio mix).
// A car that nears the end of the track is put back at its start with a fresh autopilot, outside
// the measured time. The counters show that the cars were driving on their wheels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cmath>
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

namespace {

using Clock = std::chrono::steady_clock;
using kestova::scenes::CarCatalog;
using kestova::scenes::DirectStart;

const char* Track() {
    const char* named = std::getenv("KESTOVA_BENCH_TRACK");
    return named != nullptr && *named != '\0' ? named : "dune_highway";
}
constexpr int kTrafficCars = 20;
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
};

class Race {
public:
    Race() {
        engine::Resources::SetRoot(KESTOVA_BENCH_ASSETS_DIR);
        engine.AddSystem<engine::RenderSystem>();
        engine.AddSystem<engine::AudioSystem>(false);
        GameMixer::Install();
        GameOptions::Install(engine);
        kestova::scenes::RegisterAll(engine);
        const std::vector<CarCatalog::Preset*> presets = CarCatalog::All();
        DirectStart::Current().carId = presets.front()->Id();
        DirectStart::Current().autopilot = true;
        engine.LoadScene(Track());

        Autopilot* player = engine.FindObjectOfType<Autopilot>();
        if (player == nullptr || !player->Route) {
            engine::Log::Error("car_step: the track has no player's car on a route");
            return;
        }
        route = player->Route.get();
        // Every car of a lane keeps the lane's pace, so that none runs into the one ahead.
        player->CruiseSpeedKmh = kLaneKmh[0];
        cars.push_back({player->Car.get(), player, player->LaneOffset, player->CruiseSpeedKmh});

        // The traffic: two forward lanes, a car every 30 m on each, ahead of the player.
        for (int i = 0; i < kTrafficCars; ++i) {
            const std::uint8_t lane = static_cast<std::uint8_t>(1 + i % 2);
            const float distance = 40.0f + 40.0f * static_cast<float>(i / 2) + (lane == 2 ? 20.0f : 0.0f);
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
            const CarCatalog::Preset& preset = *presets[static_cast<std::size_t>(i + 1) % presets.size()];
            engine::GameObject& object = CarBuilder::BuildCar(preset, pose);
            auto* car = object.GetComponent<CarController>();
            kestova::scenes::CarEffectsBuilder::AddCarEffects(
                object, car->BaseView ? &car->BaseView->gameObject() : nullptr);
            RaceCar entry{car, nullptr, glm::dot(at.position - centre.position, right), kLaneKmh[lane - 1]};
            entry.pilot = &NewPilot(entry);
            cars.push_back(entry);
        }

        probe = &engine.AddSystem<StepEndProbe>();
        auto& start = engine::GameObject::Create("Step start").AddComponent<StepStartProbe>();
        start.SetExecutionOrder(INT_MIN);
        start.start = &probe->start;
        // Off the line and up to speed.
        for (int i = 0; i < 300; ++i) engine.Step();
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

    void Report(benchmark::State& state) const {
        double kmh = 0.0;
        int grounded = 0;
        for (const RaceCar& entry : cars) {
            kmh += entry.car->SpeedInHour() / static_cast<double>(cars.size());
            for (const Wheel& wheel : entry.car->Wheels)
                grounded += wheel.WheelCollider && wheel.WheelCollider->isGrounded() ? 1 : 0;
        }
        if (std::getenv("KESTOVA_BENCH_CARS"))
            for (const RaceCar& entry : cars) {
                int wheels = 0;
                for (const Wheel& wheel : entry.car->Wheels)
                    wheels += wheel.WheelCollider && wheel.WheelCollider->isGrounded() ? 1 : 0;
                std::fprintf(stderr, "%-12s %5.1f km/h, %d wheels down, %4.0f of %4.0f m, upright %.2f\n",
                             entry.car->PlayerName.c_str(), entry.car->SpeedInHour(), wheels,
                             entry.pilot->routeDistance(), route->Length, entry.car->transform().up().y);
            }
        state.counters["cars"] = static_cast<double>(cars.size());
        state.counters["mean_kmh"] = kmh;
        state.counters["wheels_grounded"] = grounded;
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

void BM_CarFixedStep(benchmark::State& state) {
    Race race;
    if (!race.ready()) {
        state.SkipWithError("no race");
        return;
    }
    const float step = race.engine.clock.fixedDeltaTime;
    for (auto _ : state) {
        state.PauseTiming();
        race.Recycle();
        race.probe->seconds = 0.0;
        race.probe->steps = 0;
        state.ResumeTiming();
        // A frame as long as the fixed step runs exactly one; only the step itself is timed.
        race.engine.Step(step);
        state.SetIterationTime(race.probe->seconds);
    }
    race.Report(state);
    state.SetLabel("one 0.02 s fixed step, 21 built cars on a track");
}
BENCHMARK(BM_CarFixedStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CarFrame(benchmark::State& state) {
    Race race;
    if (!race.ready()) {
        state.SkipWithError("no race");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (race.Recycle()) race.engine.Step();
        state.ResumeTiming();
        race.engine.Step();
    }
    race.Report(state);
    state.SetLabel("one 1/60 s frame, 21 built cars with effects and sound");
}
BENCHMARK(BM_CarFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "scenes/PlayerCar.h"

#include <fmt/format.h>

#include "car/autopilot/Autopilot.h"
#include "car/builder/CarBuilder.h"
#include "car/definition/DataCarPreset.h"
#include "car/effects/FXController.h"
#include "car/handling/CarController.h"
#include "car/input/PlayerControl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "race/hud/MobileControls.h"
#include "scenes/CarCatalog.h"
#include "scenes/CarEffectsBuilder.h"
#include "scenes/DirectRace.h"
#include "scenes/DirectStart.h"
#include "scenes/RaceCameraBuilder.h"

namespace kestova::scenes {

namespace {

CarCatalog::Preset* ChosenCar() {
    const int carId = DirectStart::Current().carId;
    if (carId == 0) return CarCatalog::Default();
    return CarCatalog::Find(std::to_string(carId));
}

engine::GameObject& BuildCar(const ::CarPreset& preset, const engine::Vector3& position,
                             const engine::Quaternion& rotation) {
    CarPose pose;
    pose.position = position;
    pose.rotation = rotation;
    engine::GameObject& car = CarBuilder::BuildCar(preset, pose);
    car.SetName(PlayerCar::kObjectName);
    auto* controller = car.GetComponent<CarController>();
    engine::GameObject* body =
        controller && controller->BaseView ? &controller->BaseView->gameObject() : nullptr;
    CarEffectsBuilder::AddCarEffects(car, body);
    return car;
}

// The input, the on-screen panels, the effects controller and the chase camera of a played car.
void Dress(engine::GameObject& car, const PlayerCar::Route& route) {
    car.AddComponent<PlayerControl>();
    if (DirectStart::Current().autopilot) {
        auto& pilot = car.AddComponent<Autopilot>();
        pilot.Route = route.circuit;
        pilot.LaneOffset = route.laneOffset;
    }
    if (engine::Engine::Current().FindObjectOfType<MobileControls>() == nullptr) MobileControls::Build();
    // Smoke, skid trails and collision sounds, unless the scene brought its own.
    if (engine::Engine::Current().FindObjectOfType<FXController>() == nullptr)
        CarEffectsBuilder::BuildFXController();
    RaceCameraBuilder::Build(car);
}

}  // namespace

engine::GameObject* PlayerCar::MakeRaceCar(const ::CarPreset& preset, const engine::Vector3& position,
                                           const engine::Quaternion& rotation) {
    engine::GameObject* car = &BuildCar(preset, position, rotation);
    if (auto* controller = car->GetComponent<CarController>()) {
        const engine::Bounds body = controller->BaseBounds;
        CarEffectsBuilder::AddEngineSmokes(
            *car, engine::Vector3(0.0f, body.Max().y - 0.1f, body.center.z + body.extents.z * 0.7f));
    }
    Route route;
    route.circuit = engine::Engine::Current().FindObjectOfType<WaypointCircuit>();
    if (route.circuit) {
        // Lane 1's offset from the line at the start: where the car was put.
        WaypointCircuit::RoutePoint lane;
        if (route.circuit->GetLanePoint(0.0f, 1, false, lane)) {
            const engine::Vector3 centre = route.circuit->GetRoutePosition(0.0f);
            const engine::Vector3 f = lane.direction;
            route.laneOffset = glm::dot(lane.position - centre,
                                        engine::Vector3(f.z, 0.0f, -f.x) / std::max(glm::length(f), 1e-4f));
        }
    }
    Dress(*car, route);
    return car;
}

engine::GameObject* PlayerCar::Place(const engine::Vector3& position, const engine::Quaternion& rotation,
                                     const Route& route) {
    CarCatalog::Preset* preset = ChosenCar();
    if (preset == nullptr) {
        engine::Log::Error(fmt::format("No car with id {} to place", DirectStart::Current().carId));
        return nullptr;
    }
    // The race stand-in comes first: the car reads the race's car id (its upgrades) when it wakes.
    engine::GameObject& race = engine::GameObject::Create("Direct Race");
    DirectRace& direct = race.AddComponent<DirectRace>();
    direct.CarId = preset->Id();
    engine::GameObject* car = &BuildCar(*preset, position, rotation);
    direct.Car = car;
    // The game's race camera follows the car through the stand-in for the race controller.
    Dress(*car, route);
    return car;
}

}  // namespace kestova::scenes

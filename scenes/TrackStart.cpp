#include "scenes/TrackStart.h"

#include "car/input/UserControl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "race/PositioningCar.h"
#include "race/PositioningSystem.h"
#include "road/Track.h"
#include "road/TrackPosition.h"
#include "scenes/PlayerCar.h"
#include "scenes/track/TrackBuilder.h"

namespace kestova::scenes {

namespace K = Orrindale::Kestova;
using engine::Vector3;

void TrackStart::OnSceneLoaded(engine::Scene&) {
    engine::Engine& engine = engine::Engine::Current();
    K::Track* track = engine.FindObjectOfType<K::Track>();
    if (track == nullptr || track->Count() == 0) return;
    if (engine.FindObjectOfType<UserControl>() != nullptr) return;

    // A placeholder car left by the scene is replaced, at its own pose.
    K::TrackPosition lane;
    track->GetLanePosition(kStartDistance, lane, 1, false);
    Vector3 position = lane.coords;
    Vector3 forward = glm::normalize(Vector3(lane.direction.x, 0.0f, lane.direction.z));
    engine::Quaternion rotation = engine::Quat::LookRotation(forward);
    if (engine::GameObject* placeholder = engine.Find(TrackBuilder::kPlayerCarObject)) {
        position = placeholder->transform().position();
        rotation = placeholder->transform().rotation();
        engine::GameObject::Destroy(*placeholder);
    }
    // The route's line is the road's centre; the lane lies this far to its right.
    const WaypointCircuit::RoutePoint centre = track->GetRoutePoint(kStartDistance);
    const Vector3 right = glm::normalize(glm::cross(Vector3(0.0f, 1.0f, 0.0f), Vector3(centre.direction.x, 0.0f, centre.direction.z)));
    PlayerCar::Route route;
    route.circuit = track;
    route.laneOffset = glm::dot(lane.coords - centre.position, right);

    // The track's start camera gives way to the car's own.
    for (engine::GameObject* camera : engine.FindGameObjectsWithTag("MainCamera")) camera->SetActive(false);
    // Progress along the road, for the finish, unless the scene keeps it already.
    if (engine.FindObjectOfType<PositioningSystem>() == nullptr) {
        engine::GameObject& positioning = engine::GameObject::Create("Positioning");
        positioning.AddComponent<PositioningSystem>().m_PositioningPath = track;
    }
    engine::GameObject* car = PlayerCar::Place(position, rotation, route);
    if (car != nullptr && car->GetComponent<PositioningCar>() == nullptr) car->AddComponent<PositioningCar>();
}

}  // namespace kestova::scenes

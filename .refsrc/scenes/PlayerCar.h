#pragma once
// Puts the player's car into a scene opened on its own: the car chosen by DirectStart at a start
// pose, with the player's input component (keyboard, or the on-screen schemes on a phone), the
// autopilot in its place when asked for, the on-screen control panels and a chase camera. Once the
// race controller places the race's car, track scenes get it from there instead.
#include "car/WaypointCircuit.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {
class GameObject;
}
class CarPreset;

namespace kestova::scenes {

class PlayerCar {
public:
    static constexpr const char* kObjectName = "PlayerCar";

    // What the autopilot races along in a track scene; no circuit on open ground.
    struct Route {
        engine::Ref<WaypointCircuit> circuit;
        float laneOffset = 0.0f;  // metres right of the route's line
    };

    // Null (with the reason logged) when the chosen car cannot be built.
    static engine::GameObject* Place(const engine::Vector3& position, const engine::Quaternion& rotation,
                                     const Route& route);

    // The race's car, dressed as Place dresses it (no stand-in race: the race controller is one),
    // with the engine smoke the race switches on. The autopilot, when asked for, races the scene's
    // road on its first forward lane.
    static engine::GameObject* MakeRaceCar(const ::CarPreset& preset, const engine::Vector3& position,
                                           const engine::Quaternion& rotation);
};

}  // namespace kestova::scenes

#pragma once
// A plain camera rig that follows the player's car from behind and above, smoothed so that a
// slide swings the car across the picture instead of the world. It stands in for the game's
// camera controller in scenes opened on their own; PlayerCar::Place is the one place that adds it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {
class GameObject;
}

namespace kestova::scenes {

class ChaseCamera : public engine::Component {
    ENGINE_COMPONENT(ChaseCamera)
public:
    engine::Ref<engine::GameObject> Target;  // the car
    float Distance = 7.0f;  // metres behind
    float Height = 2.8f;  // metres above
    float LookHeight = 1.0f;  // the point looked at, above the car's origin
    float FollowSharpness = 4.0f;  // 1/s: how fast the rig catches up with where it should be

    // Puts the rig where it should be at once (after placing the car).
    void Snap();
    void LateUpdate() override;

private:
    engine::Vector3 Desired() const;
};

}  // namespace kestova::scenes

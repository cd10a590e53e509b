#pragma once
// A plain camera rig that follows the player's car from behind and above. It trails the car's
// direction of travel rather than its nose, so a slide shows as the car turned across the
// picture. It stands in for the game's camera controller in scenes opened on their own;
// PlayerCar::Place is the one place that adds it.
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
    float TravelSpeed = 3.0f;  // m/s above which the direction of travel leads, not the nose

    // Puts the rig where it should be at once (after placing the car).
    void Snap();
    void LateUpdate() override;

private:
    engine::Vector3 Desired();
    engine::Vector3 Direction() const;
    engine::Vector3 direction_{0.0f, 0.0f, 1.0f};
};

}  // namespace kestova::scenes

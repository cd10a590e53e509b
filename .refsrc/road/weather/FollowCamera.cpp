/*
 * Places its object relative to the main camera each frame, changing position only.
 */
#include "road/weather/FollowCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Orrindale::Kestova {

void FollowCamera::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return;
    const engine::Transform& eye = camera->transform();
    engine::Vector3 heading = eye.forward();
    heading.y = 0.0f;
    const float length = glm::length(heading);
    // Looking straight up or down leaves almost no ground heading; zero then puts the object
    // directly over the eye instead of dividing by nearly nothing.
    heading = length > 1e-4f ? heading / length : engine::Vector3(0.0f);
    transform().SetPosition(eye.position() + heading * Ahead + engine::Vector3(0.0f, Above, 0.0f));
}

}  // namespace Orrindale::Kestova

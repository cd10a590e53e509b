#pragma once
// Keeps its object over the main camera, a little ahead of it along the ground: weather emitters
// (rain, blowing sand) ride along with whoever watches, and their particles, once born, stay in
// the world where they fell.
#include "core/BaseBehaviour.h"

namespace Orrindale::Kestova {

class FollowCamera : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(FollowCamera)
public:
    float Ahead = 10.0f;  // metres ahead of the camera, along its heading on the ground
    float Above = 0.0f;   // metres above it

    void LateUpdate() override;
};

}  // namespace Orrindale::Kestova

#pragma once
// The authored race camera: the game's camera controller on a pivot that follows the player's
// car, with three rigs (chase, far chase, low chase), each a holder turning towards the car with
// its camera and the audio listener behind and above it. The configuration is
// assets/Configs/CameraConfig.json.
#include "engine/core/GameObject.h"

namespace Orrindale::Kestova::Controller {
class CameraController;
}

namespace kestova::scenes {

class RaceCameraBuilder {
public:
    static constexpr const char* kObjectName = "Race Camera";
    static constexpr const char* kConfigAsset = "Configs/CameraConfig";

    // Following `car`, from behind it.
    static Orrindale::Kestova::Controller::CameraController& Build(const engine::GameObject& car);
};

}  // namespace kestova::scenes

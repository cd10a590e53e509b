#pragma once
// The game's race camera: the rig choice follows the camera configuration, so remote
// configuration can set the default rig or force one and forbid changing.
#include "car/camera/CameraConfig.h"
#include "car/camera/CameraController.h"
#include "engine/core/AssetReference.h"

namespace Orrindale::Kestova::Controller {

class CameraController : public ::CameraController {
    ENGINE_COMPONENT(CameraController)
public:
    engine::AssetReference<Data::CameraConfig> Config;

    bool AllowChange() const override;
    int DefaultCamera() const override;
    int InitialCameraIndex() override;
};

}  // namespace Orrindale::Kestova::Controller

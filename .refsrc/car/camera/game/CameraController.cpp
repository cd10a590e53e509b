#include "car/camera/game/CameraController.h"

namespace Orrindale::Kestova::Controller {

// Without a configuration the framework's defaults hold: changing allowed, rig 0.
bool CameraController::AllowChange() const {
    return Config ? Config->AllowChange : ::CameraController::AllowChange();
}

int CameraController::DefaultCamera() const {
    return Config ? Config->DefaultType : ::CameraController::DefaultCamera();
}

int CameraController::InitialCameraIndex() {
    if (AllowChange()) return ::CameraController::InitialCameraIndex();
    return Config ? Config->ForcedType : 0;
}

}  // namespace Orrindale::Kestova::Controller

#pragma once
// The race camera of the car framework: it follows the player's car with one of several rigs
// (chase views at different distances, each a scene object holding the actual camera) and lets
// the player step through them with a key or the pause menu's button. The choice is kept in the
// settings store under "CameraIndex".
//
// The object carrying this component is the rig's pivot: it follows the target point (the car's
// position led by its velocity, on the ground), and a rotating rig turns to look from the pivot at
// that point, so the camera sits behind the car along its direction of travel. A rig's speeds are
// the share of the way it closes per second at 60 frames a second (SetPositionSpeed × 1/60 of the
// gap each frame there); at any other frame rate the pivot closes the same share per second and
// trails a steadily driving car by the same distance, so the car is framed alike at 20 or 144
// frames a second and through long frames.
#include <optional>
#include <vector>

#include "core/framework/Singleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Types.h"

class CameraController : public Singleton<CameraController> {
    ENGINE_COMPONENT(CameraController)
public:
    struct CameraPreset {
        engine::Ref<engine::GameObject> CameraHolder;
        float SetPositionSpeed = 1.0f;
        // Seconds of the car's velocity the rig aims ahead.
        float VelocityMultiplier = 0.0f;
        bool EnableRotation = false;
        float MinDistanceForRotation = 0.1f;
        float SetRotationSpeed = 1.0f;
    };

    engine::KeyCode SetCameraKey = engine::KeyCode::C;
    std::vector<CameraPreset> CamerasPreset;
    int ActivePresetIndex = -1;
    float SqrMinDistance = 0.0f;

    // The rig at ActivePresetIndex, or null while none is active.
    CameraPreset* ActivePreset();

    // ---- Virtual operations ----
    virtual bool AllowChange() const { return true; }
    virtual int DefaultCamera() const { return 0; }
    // The stored "CameraIndex", DefaultCamera() when nothing is stored.
    virtual int InitialCameraIndex();

    // Steps to the next rig and remembers it, when changing is allowed.
    void SetNextCamera();
    // Shows the rig at ActivePresetIndex (hiding the one shown before) and aims it.
    void UpdateActiveCamera();
    // Snaps behind the player's car (after a revive).
    void ResetPosition();

protected:
    void AwakeSingleton() override;
    void Start() override;
    void Update() override;

    // The point the rig follows: the player's car led by its velocity, at the car's height; the
    // pivot's own position while there is no race or no player car.
    engine::Vector3 TargetPoint() const;

private:
    engine::Routine WaitForRace();

    engine::Ref<engine::GameObject> shownRig_;
    // The target point of the frame before, for the target's own motion over a frame.
    std::optional<engine::Vector3> lastTarget_;
};

/*
 * Keeps a pivot chasing a point ahead of the player's car and shows one camera rig at a time,
 * turned towards that point when its preset asks for it. The car's motion comes from RaceLink;
 * without a race or a car the target is the pivot's own position, so the pivot stays put.
 * AwakeSingleton picks the preset, Start snaps the pivot once a race exists, and Update closes the
 * gap frame by frame. After a change of ActivePresetIndex, UpdateActiveCamera must run, or the old
 * rig stays shown.
 */
#include "car/camera/CameraController.h"

#include "car/RaceLink.h"
#include "car/camera/CameraSettings.h"
#include "core/MathExtentions.h"
#include "core/balance/C.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"

using engine::Vector3;

CameraController::CameraPreset* CameraController::ActivePreset() {
    if (ActivePresetIndex < 0 || ActivePresetIndex >= static_cast<int>(CamerasPreset.size())) return nullptr;
    return &CamerasPreset[static_cast<size_t>(ActivePresetIndex)];
}

int CameraController::InitialCameraIndex() {
    return CameraSettings::Store().GetInt(C::CameraIndexPrefName, DefaultCamera());
}

void CameraController::AwakeSingleton() {
    // Every rig goes off first, because shownRig_ knows only the rig that UpdateActiveCamera
    // turned on, not those left active in the scene.
    for (CameraPreset& preset : CamerasPreset)
        if (preset.CameraHolder) preset.CameraHolder->SetActive(false);
    if (!CamerasPreset.empty()) {
        // Wrapped from below too: a negative stored index must not pick a rig before the first.
        ActivePresetIndex = Orrindale::MathExtentions::LoopClamp(InitialCameraIndex(), 0,
                                                                 static_cast<int>(CamerasPreset.size()));
    }
    UpdateActiveCamera();
}

void CameraController::Start() {
    StartRoutine(WaitForRace());
}

engine::Routine CameraController::WaitForRace() {
    while (RaceLink::Current() == nullptr) co_await engine::NextFrame();
    // Jumps there in one step, so that the camera does not glide in from where it was placed. If
    // the race has no car yet, this leaves the pivot where it is and Update makes the approach
    // later.
    transform().SetPosition(TargetPoint());
}

Vector3 CameraController::TargetPoint() const {
    RaceLink* race = RaceLink::Current();
    std::optional<CarMotion> car = race ? race->PlayerCarMotion() : std::nullopt;
    if (!car) return transform().position();
    const CameraPreset* preset = const_cast<CameraController*>(this)->ActivePreset();
    float lead = preset ? preset->VelocityMultiplier : 0.0f;
    // At 20 m/s with a VelocityMultiplier of 0.2, the target lies 4 m from the car along its
    // velocity.
    Vector3 target = car->position + car->velocity * lead;
    // At the car's own height, not at 0: the rigs are authored for a pivot on the road under the
    // car, and our roads climb (on a mountain pass a pivot at 0 put the camera inside the hill).
    target.y = car->position.y;
    return target;
}

void CameraController::UpdateActiveCamera() {
    if (shownRig_) shownRig_->SetActive(false);
    shownRig_ = nullptr;
    CameraPreset* preset = ActivePreset();
    if (!preset) return;
    if (preset->CameraHolder) {
        preset->CameraHolder->SetActive(true);
        shownRig_ = preset->CameraHolder;
    }
    SqrMinDistance = 2.0f * preset->MinDistanceForRotation;
    if (preset->EnableRotation && preset->CameraHolder) {
        Vector3 target = TargetPoint();
        Vector3 toTarget = target - transform().position();
        // Turned at once, since easing from the rig's old rotation would show as a swing after a
        // switch.
        if (glm::dot(toTarget, toTarget) >= SqrMinDistance) preset->CameraHolder->transform().LookAt(target);
    }
}

void CameraController::Update() {
    CameraPreset* preset = ActivePreset();
    if (preset) {
        float dt = engine::Time::deltaTime();
        Vector3 target = TargetPoint();
        Vector3 position = transform().position();
        Vector3 toTarget = target - position;
        if (preset->EnableRotation && preset->CameraHolder &&
            glm::dot(toTarget, toTarget) >= SqrMinDistance) {
            engine::Transform& rig = preset->CameraHolder->transform();
            engine::Quaternion look = engine::Quat::LookRotation(target - rig.position());
            // Like the pivot's move, the share is not capped: a long frame may swing past the look.
            rig.SetRotation(
                engine::Quat::SlerpUnclamped(rig.rotation(), look, dt * preset->SetRotationSpeed));
        }
        // With a SetPositionSpeed of 5, a frame of 0.02 s covers a tenth of the gap; a share above
        // 1 overshoots the target.
        transform().SetPosition(position + toTarget * (dt * preset->SetPositionSpeed));
    }
    if (engine::Input::GetKeyDown(SetCameraKey)) SetNextCamera();
}

void CameraController::SetNextCamera() {
    if (!AllowChange() || CamerasPreset.empty()) return;
    ActivePresetIndex = Orrindale::MathExtentions::LoopClamp(ActivePresetIndex + 1, 0,
                                                             static_cast<int>(CamerasPreset.size()));
    CameraSettings::Store().SetInt(C::CameraIndexPrefName, ActivePresetIndex);
    CameraSettings::Store().Save();
    UpdateActiveCamera();
}

void CameraController::ResetPosition() {
    RaceLink* race = RaceLink::Current();
    std::optional<CarMotion> car = race ? race->PlayerCarMotion() : std::nullopt;
    if (!car) return;
    // The car's own position, without the velocity lead, which Update then eases in.
    transform().SetPosition(car->position);
    if (CameraPreset* preset = ActivePreset(); preset && preset->CameraHolder)
        preset->CameraHolder->transform().SetRotation(engine::Quat::LookRotation(car->forward));
}

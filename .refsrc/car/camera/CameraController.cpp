#include "car/camera/CameraController.h"

#include <cmath>

#include "car/RaceLink.h"
#include "car/camera/CameraSettings.h"
#include "core/MathExtentions.h"
#include "core/balance/C.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"

using engine::Vector3;

namespace {

// The frame the rigs' speeds are authored for.
constexpr float kReferenceFrame = 1.0f / 60.0f;

// What is left of a gap after `dt` seconds at `speed` (per second, at the reference frame): the
// reference frame's share compounded over the time, so the gap closes alike at any frame rate. A
// share of the whole gap or more in a reference frame closes it at once.
float Remaining(float speed, float dt) {
    const float share = speed * kReferenceFrame;
    if (share >= 1.0f) return 0.0f;
    if (share <= 0.0f) return 1.0f;
    return std::pow(1.0f - share, dt / kReferenceFrame);
}

// The pivot after a frame of `dt` seconds in which the target moved from `from` to `to`. At the
// reference frame it closes `speed` × dt of the gap to `to`, as the rigs were authored; at every
// frame length it closes the same share per second and, behind a target moving steadily, keeps the
// same distance: the part of the gap the target's own motion opened during the frame is counted
// as if the frame had been cut into reference frames.
Vector3 Follow(const Vector3& pivot, const Vector3& from, const Vector3& to, float speed, float dt) {
    if (!(dt > 0.0f)) return pivot;
    const float remaining = Remaining(speed, dt);
    const float share = speed * kReferenceFrame;
    if (share >= 1.0f) return to;
    if (share <= 0.0f) return pivot;
    // Steady lag behind a target moving at v: v × kReferenceFrame × (1 - share) / share.
    const float lagPerMetre = kReferenceFrame * (1.0f - share) / share;
    const float motionShare = lagPerMetre * (1.0f - remaining) / dt - remaining;
    return to - (to - pivot) * remaining - (to - from) * motionShare;
}

}  // namespace

CameraController::CameraPreset* CameraController::ActivePreset() {
    if (ActivePresetIndex < 0 || ActivePresetIndex >= static_cast<int>(CamerasPreset.size())) return nullptr;
    return &CamerasPreset[static_cast<size_t>(ActivePresetIndex)];
}

int CameraController::InitialCameraIndex() {
    return CameraSettings::Store().GetInt(C::CameraIndexPrefName, DefaultCamera());
}

void CameraController::AwakeSingleton() {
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
    transform().SetPosition(TargetPoint());
    lastTarget_ = TargetPoint();
}

Vector3 CameraController::TargetPoint() const {
    RaceLink* race = RaceLink::Current();
    std::optional<CarMotion> car = race ? race->PlayerCarMotion() : std::nullopt;
    if (!car) return transform().position();
    const CameraPreset* preset = const_cast<CameraController*>(this)->ActivePreset();
    float lead = preset ? preset->VelocityMultiplier : 0.0f;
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
            // The same share per second at any frame rate; a long frame never swings past the look.
            rig.SetRotation(
                engine::Quat::Slerp(rig.rotation(), look, 1.0f - Remaining(preset->SetRotationSpeed, dt)));
        }
        transform().SetPosition(
            Follow(position, lastTarget_.value_or(target), target, preset->SetPositionSpeed, dt));
        lastTarget_ = target;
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
    transform().SetPosition(car->position);
    lastTarget_.reset();
    if (CameraPreset* preset = ActivePreset(); preset && preset->CameraHolder)
        preset->CameraHolder->transform().SetRotation(engine::Quat::LookRotation(car->forward));
}

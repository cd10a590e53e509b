#include "scenes/RaceCameraBuilder.h"

#include "car/camera/game/CameraController.h"
#include "engine/audio/AudioListener.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"

namespace kestova::scenes {

namespace {

struct Rig {
    const char* name;
    engine::Vector3 offset;  // of the camera, in the holder's frame (z forward)
    float pitch;             // degrees down
    float positionSpeed;     // share of the way to the target per second
    float lead;              // seconds of velocity aimed ahead
    float rotationSpeed;
};

// The pivot lags behind the car by speed / positionSpeed, so faster rigs stay closer at speed.
constexpr Rig kRigs[] = {
    {"Chase", {0.0f, 2.7f, -6.8f}, 12.0f, 6.0f, 0.12f, 4.0f},
    {"Far chase", {0.0f, 4.2f, -10.5f}, 14.0f, 4.0f, 0.15f, 3.0f},
    {"Low chase", {0.0f, 1.6f, -5.2f}, 7.0f, 8.0f, 0.08f, 5.0f},
};

}  // namespace

Orrindale::Kestova::Controller::CameraController& RaceCameraBuilder::Build(const engine::GameObject& car) {
    engine::GameObject& pivot = engine::GameObject::Create(kObjectName);
    pivot.SetActive(false);
    // Placed behind the car, as a scene would place it: the rig first turns from here towards the
    // car and keeps that heading when the pivot jumps onto the car at the start.
    engine::Vector3 behind = car.transform().position() - car.transform().forward() * 10.0f;
    pivot.transform().SetPosition({behind.x, 0.0f, behind.z});
    auto& controller = pivot.AddComponent<Orrindale::Kestova::Controller::CameraController>();
    controller.Config.Load(kConfigAsset);
    for (const Rig& r : kRigs) {
        engine::GameObject& holder = engine::GameObject::Create(r.name, &pivot.transform());
        engine::GameObject& camera = engine::GameObject::Create("Main Camera", &holder.transform());
        camera.SetTag("MainCamera");
        camera.transform().SetLocalPosition(r.offset);
        camera.transform().SetLocalRotation(engine::Quat::Euler(r.pitch, 0.0f, 0.0f));
        auto& lens = camera.AddComponent<engine::Camera>();
        lens.farClipPlane = 1500.0f;
        // A portrait window sees the road as wide as a 16:9 one, not a narrow slot filled by the car.
        lens.keepHorizontalFovOfAspect = 16.0f / 9.0f;
        camera.AddComponent<engine::AudioListener>();
        CameraController::CameraPreset preset;
        preset.CameraHolder = &holder;
        preset.SetPositionSpeed = r.positionSpeed;
        preset.VelocityMultiplier = r.lead;
        preset.EnableRotation = true;
        preset.MinDistanceForRotation = 0.1f;
        preset.SetRotationSpeed = r.rotationSpeed;
        controller.CamerasPreset.push_back(preset);
    }
    pivot.SetActive(true);
    return controller;
}

}  // namespace kestova::scenes

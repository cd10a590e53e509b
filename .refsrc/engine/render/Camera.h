#pragma once
// A camera on a scene object: it looks along the object's forward with the object's up. Every
// enabled camera renders each frame, in ascending depth; Camera::main() is the first enabled one
// tagged "MainCamera".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledListEntry.h"
#include "engine/render/CameraView.h"

namespace engine {

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    // 0, or the aspect (width / height) whose horizontal field of view the camera keeps on a
    // narrower screen: a portrait window then sees as much across as a landscape one, its vertical
    // field widening to match (up to kMaxFieldOfView). Wider screens keep the vertical field.
    float keepHorizontalFovOfAspect = 0.0f;
    static constexpr float kMaxFieldOfView = 150.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float depth = 0.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    static Camera* main();
    // Enabled cameras by ascending depth, then in the order they were enabled.
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // The vertical field of view on the current screen (fieldOfView, widened on a narrow screen).
    float EffectiveFieldOfView() const;
    // The camera's maths at its current pose for the current screen size.
    CameraView View() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const { return View().WorldToScreenPoint(world); }
    Vector3 WorldToViewportPoint(const Vector3& world) const { return View().WorldToViewportPoint(world); }
    Vector3 ScreenToWorldPoint(const Vector3& screen) const { return View().ScreenToWorldPoint(screen); }
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const {
        return View().ViewportToWorldPoint(viewport);
    }
    Ray ScreenPointToRay(const Vector2& screen) const { return View().ScreenPointToRay(screen); }
    Ray ViewportPointToRay(const Vector2& viewport) const { return View().ViewportPointToRay(viewport); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    EnabledListEntry<Camera> entry_;
};

}  // namespace engine

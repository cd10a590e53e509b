/*
 * Keeps the registry of enabled cameras and works out what each one sees on the current screen.
 * OnEnable and OnDisable join and leave the registry, which main() and allCameras() filter again
 * at each call. View() gathers the pose and settings into a CameraView, and the coordinate
 * conversions go through such a fresh view.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// A function-local static is built on first use, so enabling a camera doesn't depend on the order
// in which globals are initialised.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> all;
    return all;
}
}  // namespace

void Camera::OnEnable() {
    entry_.Join(Registry(), this);
}

void Camera::OnDisable() {
    entry_.Leave();
}

Camera* Camera::main() {
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled() && !c->gameObject().IsBeingDestroyed() && c->CompareTag("MainCamera"))
            return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled() && !c->IsBeingDestroyed() && !c->gameObject().IsBeingDestroyed())
            out.push_back(c);
    // The sort must be stable, so that cameras of equal depth keep their registry order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return pixelHeight() > 0 ? static_cast<float>(pixelWidth()) / pixelHeight() : 1.0f;
}

float Camera::EffectiveFieldOfView() const {
    const float screenAspect = aspect();
    if (keepHorizontalFovOfAspect <= 0.0f || orthographic || screenAspect >= keepHorizontalFovOfAspect)
        return fieldOfView;
    // tan(h / 2) = tan(v / 2) × aspect: the horizontal half-angle of the kept aspect, stretched back
    // over this screen's narrower width.
    constexpr float kDegrees = 57.29577951308232f;
    // For a 60° field kept at 16:9 on a square screen, halfTan is 0.577 × 1.778 = 1.026, which
    // gives about 91.5°.
    const float halfTan = std::tan(fieldOfView / kDegrees * 0.5f) * keepHorizontalFovOfAspect / screenAspect;
    return std::min(2.0f * std::atan(halfTan) * kDegrees, kMaxFieldOfView);
}

CameraView Camera::View() const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.fieldOfView = EffectiveFieldOfView();
    v.nearClipPlane = nearClipPlane;
    v.farClipPlane = farClipPlane;
    v.orthographic = orthographic;
    v.orthographicSize = orthographicSize;
    v.pixelSize = {pixelWidth(), pixelHeight()};
    v.cullingMask = cullingMask;
    v.clearFlags = clearFlags;
    v.backgroundColor = backgroundColor;
    return v;
}

}  // namespace engine

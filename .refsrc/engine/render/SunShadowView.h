#pragma once
// Where the sun's shadow map looks: an orthographic view along the sun that boxes the camera's
// view out to the shadow distance (and what stands towards the sun from it). Pure maths, so the null renderer
// counts the same shadow casters as the GL renderer.
#include <array>

#include "engine/math/Plane.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderTypes.h"

namespace engine {

struct SunShadowView {
    bool enabled = false;
    int resolution = 0;
    Matrix4x4 viewProjection{1.0f};  // world to the light's clip space
    Vector2 worldSize{0.0f};         // the map's sides in metres, across and up in the light's frame
    std::array<Plane, 6> planes;     // casters outside these cast nothing into the map

    // Off when the quality says so, there is no sun or no shadow distance, or the sun casts none.
    static SunShadowView Compute(const CameraView& camera, const RenderEnvironment& environment);
    static int Resolution(ShadowQuality quality);
};

}  // namespace engine

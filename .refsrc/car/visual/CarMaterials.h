#pragma once
// The materials every car shares. Per-car colours never touch them: the paint, the glass tint and
// the lights' glow are set per renderer through property blocks or, for the rear lights, the
// renderer's own material instance.
#include <memory>

#include "engine/render/Material.h"

class CarMaterials {
public:
    // Car paint shader; the mesh's vertex colours choose body, decal and details colours.
    static const std::shared_ptr<engine::Material>& Paint();
    static const std::shared_ptr<engine::Material>& Glass();
    // Dark plastics, grille, plates and chrome: white material times the vertex colour.
    static const std::shared_ptr<engine::Material>& Trim();
    static const std::shared_ptr<engine::Material>& Headlights();
    // Lamp red with a "_Glow" the car raises while braking.
    static const std::shared_ptr<engine::Material>& RearLights();
    static const std::shared_ptr<engine::Material>& Tyre();
    static const std::shared_ptr<engine::Material>& Rim();
    // The fixed dark finish of "Carbon" wings.
    static const std::shared_ptr<engine::Material>& Carbon();
};

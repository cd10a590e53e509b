#pragma once
// The low-poly car body generated from a CarBodyShape: a tub (bumpers, bonnet, flanks with wheel
// arches, boot lid or tail) and a glasshouse on it (windscreen, pillars, side windows, roof,
// rear glass) that tapers towards the roof by RoofWidthFactor, with headlights, grille, mirrors,
// plates and exhausts. Flat-shaded, one sub-mesh per material slot. The rear lights are a mesh of
// their own because the car brightens them through their own material when it brakes.
//
// The paint slot is drawn with the car paint shader, its vertex colours being the paint mask:
// red for the body colour, green for the details (mirrors, painted wings), blue for the decal stripes. The
// other slots take their colour from their material times the vertex colour.
#include <memory>

#include "car/definition/CarTemplateData.h"
#include "engine/math/Types.h"
#include "engine/render/Mesh.h"

class CarBodyProfile;

class CarBodyMeshBuilder {
public:
    enum Slot { Paint = 0, Glass = 1, Trim = 2, Lights = 3, SlotCount = 4 };

    static constexpr engine::Color kBodyMask{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color kDecalMask{0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr engine::Color kDetailsMask{0.0f, 1.0f, 0.0f, 1.0f};

    static std::shared_ptr<engine::Mesh> Body(const CarBodyShape& shape);
    static std::shared_ptr<engine::Mesh> Body(const CarBodyProfile& profile);
    // One sub-mesh: the lamp clusters on the tail face.
    static std::shared_ptr<engine::Mesh> RearLights(const CarBodyShape& shape);
    static std::shared_ptr<engine::Mesh> RearLights(const CarBodyProfile& profile);
};

#pragma once
// Rear wing meshes from a WingPreset's numbers, placed on the body they are built for: on the boot
// lid when the car has one long enough, else at the rear edge of the roof (a hatch's or an
// estate's roof spoiler). "Blade" is an aerofoil between end plates on two stands; "Ducktail" a
// lip rising towards the rear edge. Coordinates are the car's, so a wing is swapped by replacing
// the mesh alone.
#include <memory>

#include "car/definition/WingPreset.h"
#include "engine/math/Types.h"
#include "engine/render/Mesh.h"

class CarBodyProfile;

class WingMeshBuilder {
public:
    // One sub-mesh in `color` (a paint mask for painted wings, white for fixed finishes).
    static std::shared_ptr<engine::Mesh> Build(const WingMesh& wing, const CarBodyProfile& body,
                                               const engine::Color& color);
};

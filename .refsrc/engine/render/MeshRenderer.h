#pragma once
// Draws the mesh of the MeshFilter on its object with its materials.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class GameObject;

class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) = default;

    // Adds a MeshFilter with `mesh` (or reuses the object's) and a MeshRenderer with `material`.
    static MeshRenderer& Attach(GameObject& object, std::shared_ptr<Mesh> mesh,
                                std::shared_ptr<Material> material);

    const Mesh* renderMesh() const override;

private:
    mutable Ref<MeshFilter> filter_;
};

}  // namespace engine

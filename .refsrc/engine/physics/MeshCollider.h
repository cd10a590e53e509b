#pragma once
// A triangle mesh. On static and kinematic bodies it collides as the mesh itself; a dynamic body
// uses its convex hull.
#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    const std::shared_ptr<const TriangleMesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh);
    // Takes the triangles of a render mesh.
    void SetSharedMesh(const Mesh& mesh);

    ColliderShape LocalShape() const override { return ColliderShape::Mesh(mesh_); }

private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace engine

/*
 * Sets the triangles a mesh collider uses, either shared as given or copied from a render mesh,
 * whose later edits are not followed.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/render/Mesh.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetSharedMesh(const Mesh& mesh) {
    auto triangles = std::make_shared<TriangleMesh>();
    triangles->vertices = mesh.vertices();
    triangles->indices = mesh.indices();
    SetSharedMesh(std::move(triangles));
}

}  // namespace engine

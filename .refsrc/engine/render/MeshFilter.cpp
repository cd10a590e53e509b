/*
 * Keeps the mesh shared until code asks to edit it, then copies it.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

Mesh* MeshFilter::mesh() {
    if (!mesh_) return nullptr;
    if (!ownCopy_) {
        mesh_ = std::make_shared<Mesh>(*mesh_);
        ownCopy_ = true;
    }
    return mesh_.get();
}

}  // namespace engine

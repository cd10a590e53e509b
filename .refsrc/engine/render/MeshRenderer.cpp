/*
 * Pairs a renderer with the filter that holds its mesh and reads that mesh afresh on each request,
 * so a mesh swapped in the filter is picked up without telling the renderer.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

MeshRenderer& MeshRenderer::Attach(GameObject& object, std::shared_ptr<Mesh> mesh,
                                   std::shared_ptr<Material> material) {
    MeshFilter* filter = object.GetComponent<MeshFilter>();
    if (!filter) filter = &object.AddComponent<MeshFilter>();
    // A reused filter drops its edited copy here, and its next mesh() call copies the new mesh.
    filter->SetSharedMesh(std::move(mesh));
    MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    if (!renderer) renderer = &object.AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return *renderer;
}

const Mesh* MeshRenderer::renderMesh() const {
    // Looked up lazily: the filter may be added after the renderer, or replaced.
    if (!filter_ || &filter_->gameObject() != &gameObject())
        filter_ = gameObject().GetComponent<MeshFilter>();
    return filter_ ? filter_->sharedMesh().get() : nullptr;
}

}  // namespace engine

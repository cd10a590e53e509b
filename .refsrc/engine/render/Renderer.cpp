/*
 * Keeps the state of one drawable component and the shared list of the renderers that are enabled.
 * OnEnable and OnDisable add and remove a renderer, and FillDrawItem packs its mesh, materials and
 * matrix for drawing. BeginRenderedFrame hands out the number that MarkVisible stores and
 * isVisible compares. materials_ and ownCopy_ run in parallel, one flag per slot, so code that
 * changes the length of one must change the other.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {
// Entry i holds the renderer whose registryIndex_ is i; Register and Unregister keep the two in
// step. The list is built on first use, so it exists whichever renderer registers first.
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> all;
    return all;
}
// Zero means that no frame has begun; the first one is number 1.
uint64_t g_renderedFrame = 0;
}  // namespace

// A clone shares the originals' materials but none is its own copy yet, and it is drawn only
// once it is enabled itself.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      materials_(other.materials_),
      ownCopy_(other.materials_.size(), false),
      block_(other.block_),
      slotBlocks_(other.slotBlocks_) {}

// A renderer destroyed while still listed would leave a dangling pointer in the registry. After
// OnDisable this does nothing.
Renderer::~Renderer() {
    Unregister();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    // The new materials count as shared, even one that was this renderer's own copy before, so
    // material() will copy again.
    ownCopy_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        ownCopy_.push_back(false);
        return;
    }
    materials_[0] = std::move(material);
    ownCopy_[0] = false;
}

Material* Renderer::material() {
    if (materials_.empty() || !materials_[0]) return nullptr;
    if (!ownCopy_[0]) {
        // The copy replaces the shared pointer in the slot, so the asset itself stays unchanged.
        // The slot owns the copy: the raw pointer returned below may dangle once the slot is given
        // another material.
        materials_[0] = std::make_shared<Material>(*materials_[0]);
        ownCopy_[0] = true;
    }
    return materials_[0].get();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (materials_[i] && !ownCopy_[i]) {
            materials_[i] = std::make_shared<Material>(*materials_[i]);
            ownCopy_[i] = true;
        }
    }
    return materials_;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    block_ = block;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    if (materialIndex < 0) return;
    // Slots in between get empty blocks: index 2 on an empty list makes three entries. The index
    // is not checked against the number of materials.
    if (slotBlocks_.size() <= static_cast<size_t>(materialIndex)) slotBlocks_.resize(materialIndex + 1);
    slotBlocks_[materialIndex] = block;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    out = block_;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const {
    if (materialIndex >= 0 && static_cast<size_t>(materialIndex) < slotBlocks_.size())
        out = slotBlocks_[materialIndex];
    else
        out.Clear();
}

bool Renderer::HasPropertyBlock() const {
    if (!block_.isEmpty()) return true;
    for (const auto& b : slotBlocks_)
        if (!b.isEmpty()) return true;
    return false;
}

bool Renderer::isVisible() const {
    // visibleFrame_ also starts at 0, so without the first test a renderer would match before any
    // frame was drawn. ShouldDraw makes one that was disabled since the frame read as not visible.
    return g_renderedFrame != 0 && visibleFrame_ == g_renderedFrame && ShouldDraw();
}

Bounds Renderer::bounds() const {
    const Mesh* mesh = renderMesh();
    if (!mesh) return Bounds(transform().position(), Vector3(0.0f));
    if (worldSpaceGeometry()) return mesh->bounds();
    return GeometryUtility::TransformBounds(mesh->bounds(), transform().localToWorldMatrix());
}

const std::vector<Renderer*>& Renderer::Enabled() {
    return Registry();
}

bool Renderer::ShouldDraw() const {
    // A valid index shows that the renderer has registered through OnEnable.
    return registryIndex_ >= 0 && isActiveAndEnabled() && !IsBeingDestroyed() &&
           !gameObject().IsBeingDestroyed();
}

bool Renderer::FillDrawItem(DrawItem& item) const {
    const Mesh* mesh = renderMesh();
    // On false the item is left untouched. Null entries among the materials are not filtered out
    // here.
    if (!mesh || materials_.empty()) return false;
    item.mesh = mesh;
    item.materials = materials_;
    // Points at the member itself, so the item must not outlive this renderer.
    item.propertyBlock = block_.isEmpty() ? nullptr : &block_;
    item.slotPropertyBlocks = slotBlocks_;
    item.localToWorld = worldSpaceGeometry() ? Matrix4x4(1.0f) : transform().localToWorldMatrix();
    item.worldBounds = worldSpaceGeometry()
                           ? mesh->bounds()
                           : GeometryUtility::TransformBounds(mesh->bounds(), item.localToWorld);
    item.layer = gameObject().layer();
    item.castShadows = castShadows;
    item.receiveShadows = receiveShadows;
    return true;
}

uint64_t Renderer::BeginRenderedFrame() {
    return ++g_renderedFrame;
}

void Renderer::OnEnable() {
    Register();
}
void Renderer::OnDisable() {
    Unregister();
}

void Renderer::Register() {
    if (registryIndex_ >= 0) return;
    registryIndex_ = static_cast<int>(Registry().size());
    Registry().push_back(this);
}

void Renderer::Unregister() {
    if (registryIndex_ < 0) return;
    // Swap-remove keeps this O(1) for pooled objects that toggle every few frames.
    auto& all = Registry();
    // With A, B, C, D listed, removing B moves D to index 1 and leaves A, D, C. When this renderer
    // is the last entry it overwrites itself, which is why its own index is reset only at the end.
    Renderer* last = all.back();
    all[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    all.pop_back();
    registryIndex_ = -1;
}

}  // namespace engine

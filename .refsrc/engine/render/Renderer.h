#pragma once
// Base of the components that draw something: its materials (one per sub-mesh slot), property
// blocks, shadow flags and visibility. A renderer is drawn while it is enabled and its object is
// active in the hierarchy and not being destroyed.
//
// Materials are shared assets. material() and materials() give this renderer its own copies on
// first use (later changes touch no other renderer); property blocks override some values
// without any copy: SetPropertyBlock(block) for the whole renderer, SetPropertyBlock(block, i)
// for slot i, which wins over the whole-renderer block.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Mesh;

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);
    ~Renderer() override;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // Slot 0; null when there is none.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of slot 0, made on the first call; null without a material.
    Material* material();
    // Own copies of every slot.
    const std::vector<std::shared_ptr<Material>>& materials();

    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    // Copies the block in use into `out` (empty when none was set).
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    void GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const;
    bool HasPropertyBlock() const;

    bool castShadows = true;
    bool receiveShadows = true;

    // Seen by at least one camera in the last rendered frame (the null renderer counts too).
    bool isVisible() const;
    // The mesh's box in world space.
    Bounds bounds() const;

    // What to draw; null draws nothing.
    virtual const Mesh* renderMesh() const = 0;
    // The mesh's vertices are world positions (particles, trails) rather than the object's local
    // ones, so it is drawn without the object's matrix.
    virtual bool worldSpaceGeometry() const { return false; }
    // Called by the render system once per drawn frame, before the draw item is taken, with the
    // camera the frame is seen through (the main camera, else the first; null when there is none).
    // Renderers whose geometry faces the camera rebuild it here. Headless `buildGeometry` is false:
    // only the bounds are brought up to date, which is all the culling needs.
    virtual void PrepareDraw(const CameraView* /*camera*/, bool /*buildGeometry*/) {}

    // ---- For the render system ----
    // Every renderer that is enabled and awake, in a stable order.
    static const std::vector<Renderer*>& Enabled();
    // Whether it should be drawn now, and its draw item (spans point into this renderer).
    bool ShouldDraw() const;
    bool FillDrawItem(DrawItem& item) const;
    // Starts a rendered frame: visibility marks of earlier frames stop counting.
    static uint64_t BeginRenderedFrame();
    void MarkVisible(uint64_t frame) { visibleFrame_ = frame; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Register();
    void Unregister();

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> ownCopy_;  // slot's material is this renderer's own instance
    MaterialPropertyBlock block_;
    std::vector<MaterialPropertyBlock> slotBlocks_;
    int registryIndex_ = -1;
    uint64_t visibleFrame_ = 0;
};

}  // namespace engine

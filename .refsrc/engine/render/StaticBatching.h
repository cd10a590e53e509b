#pragma once
// Combines the still geometry under its object into one mesh per look when its scene starts, so
// a scene of many small pieces of scenery costs a few draw calls instead of one per piece.
//
// A piece joins when its MeshRenderer is enabled and active, draws a MeshFilter's mesh with one
// material per sub-mesh and carries no property block; pieces that share the materials, the
// shadow flags and the layer become one "Static Batch" child of this object (in its space), and
// their own renderers are switched off. A look with a single piece is left as it is. What sits
// under the component must stay where it is and as it looks: nothing follows a batched piece
// that is moved, hidden or recoloured afterwards.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class MeshRenderer;

class StaticBatching : public Component {
    ENGINE_COMPONENT(StaticBatching)
public:
    void Start() override;

    // Combines now (Start does it once; a second call finds nothing left to combine).
    void Combine();

    // After combining: the batch renderers made and the renderers they replace.
    int batchCount() const { return static_cast<int>(batches_.size()); }
    int combinedRenderers() const { return combined_; }

private:
    std::vector<Ref<MeshRenderer>> batches_;
    int combined_ = 0;
};

}  // namespace engine

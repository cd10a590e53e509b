/*
 * Merges the meshes of child renderers that look alike into one mesh per look, so that they need
 * fewer draws. Combine gathers the renderers that pass Joins, groups them by Look, has Build join
 * each group's geometry in the owner's space, then adds a child that draws the result and disables
 * the originals. The geometry is a snapshot: later changes to a piece's mesh or transform do not
 * reach the batch, while changes to the shared materials do.
 */
#include "engine/render/StaticBatching.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// Borrowed pointers, used only while Combine runs.
struct Piece {
    MeshRenderer* renderer;
    const Mesh* mesh;
    Matrix4x4 toBatch;  // the piece's space into the batch owner's
};

struct Look {
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows;
    bool receiveShadows;
    int layer;
    std::vector<Piece> pieces;

    // Materials compare by pointer and in slot order, so two separate instances with equal values
    // end up in different batches.
    bool Matches(const MeshRenderer& r) const {
        return r.sharedMaterials() == materials && r.castShadows == castShadows &&
               r.receiveShadows == receiveShadows && r.gameObject().layer() == layer;
    }
};

// Refuses what one combined mesh could not reproduce: property blocks belong to a single renderer,
// and each sub-mesh needs exactly one material that is not null. Disabled renderers are refused as
// well, which keeps pieces that were already merged out of a later Combine.
bool Joins(const MeshRenderer& r) {
    if (!r.isActiveAndEnabled() || r.HasPropertyBlock() || r.worldSpaceGeometry()) return false;
    const Mesh* mesh = r.renderMesh();
    if (mesh == nullptr || mesh->triangleCount() == 0 || !mesh->IsValid()) return false;
    const auto& materials = r.sharedMaterials();
    if (materials.empty() || static_cast<int>(materials.size()) != mesh->subMeshCount()) return false;
    for (const auto& m : materials)
        if (!m) return false;
    return true;
}

std::shared_ptr<Mesh> Build(const Look& look) {
    // Joins and Matches ensure that each piece has exactly this many sub-meshes, so GetSubMesh
    // below stays in range.
    const int slots = static_cast<int>(look.materials.size());
    bool anyUv = false, anyColor = false;
    for (const Piece& p : look.pieces) {
        anyUv = anyUv || !p.mesh->uv().empty();
        anyColor = anyColor || !p.mesh->colors().empty();
    }
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::vector<uint32_t>> perSlot(static_cast<std::size_t>(slots));
    for (const Piece& p : look.pieces) {
        const Mesh& m = *p.mesh;
        // Must be read before this piece's vertices are appended. If 4 vertices are already there,
        // the piece's index 2 becomes 6.
        const auto base = static_cast<uint32_t>(vertices.size());
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
        // It does not keep their length, hence the normalising below.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(p.toBatch));
        for (const Vector3& v : m.vertices()) vertices.push_back(Vector3(p.toBatch * glm::vec4(v, 1.0f)));
        const bool hasNormals = m.normals().size() == m.vertices().size();
        for (std::size_t i = 0; i < m.vertices().size(); ++i) {
            const Vector3 n = hasNormals ? normalMatrix * m.normals()[i] : Vector3(0.0f, 1.0f, 0.0f);
            const float length = glm::length(n);
            normals.push_back(length > 0.0f ? n / length : n);
        }
        // Once one piece has UVs, the array must cover every vertex. Pieces without them are
        // padded up to the current vertex count, which already includes their own; colours work
        // the same way, with white.
        if (anyUv) {
            if (m.uv().size() == m.vertices().size())
                uv.insert(uv.end(), m.uv().begin(), m.uv().end());
            else
                uv.resize(vertices.size(), Vector2(0.0f));
        }
        if (anyColor) {
            if (m.colors().size() == m.vertices().size())
                colors.insert(colors.end(), m.colors().begin(), m.colors().end());
            else
                colors.resize(vertices.size(), Color::White());
        }
        // A mirroring transform turns the faces inside out; swapping two corners turns them back.
        const bool mirrored = glm::determinant(glm::mat3(p.toBatch)) < 0.0f;
        for (int s = 0; s < slots; ++s) {
            const SubMesh sub = m.GetSubMesh(s);
            auto& out = perSlot[static_cast<std::size_t>(s)];
            // Takes whole triangles only: 7 indices give two, and the last index is dropped.
            for (uint32_t i = sub.indexStart; i + 3 <= sub.indexStart + sub.indexCount; i += 3) {
                const uint32_t a = m.indices()[i], b = m.indices()[i + 1], c = m.indices()[i + 2];
                out.push_back(base + a);
                // With a base of 4, corners 0, 1, 2 become 4, 5, 6, or 4, 6, 5 when mirrored.
                out.push_back(base + (mirrored ? c : b));
                out.push_back(base + (mirrored ? b : c));
            }
        }
    }
    auto mesh = std::make_shared<Mesh>("Static Batch");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    if (anyUv) mesh->SetUVs(std::move(uv));
    if (anyColor) mesh->SetColors(std::move(colors));
    mesh->SetSubMeshes(perSlot);
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

void StaticBatching::Start() {
    Combine();
}

void StaticBatching::Combine() {
    // Vertices end up in this object's local space, which is right only while the batch child
    // created below has no offset of its own.
    const Matrix4x4 toBatch = transform().worldToLocalMatrix();
    std::vector<Look> looks;
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>()) {
        if (!Joins(*r)) continue;
        bool ours = false;
        // Earlier batches are child MeshRenderers too; without this check a second Combine would
        // merge them again.
        for (const auto& b : batches_) ours = ours || b.get() == r;
        if (ours) continue;
        Piece piece{r, r->renderMesh(), toBatch * r->transform().localToWorldMatrix()};
        auto look = std::find_if(looks.begin(), looks.end(), [r](const Look& l) { return l.Matches(*r); });
        if (look == looks.end()) {
            looks.push_back(
                {r->sharedMaterials(), r->castShadows, r->receiveShadows, r->gameObject().layer(), {}});
            // push_back may have moved the storage, so the old iterator cannot be used.
            look = looks.end() - 1;
        }
        look->pieces.push_back(piece);
    }
    for (const Look& look : looks) {
        // A group of one would gain nothing, so its renderer stays enabled and draws itself.
        if (look.pieces.size() < 2) continue;
        GameObject& child = GameObject::Create("Static Batch", &transform());
        child.SetLayer(look.layer);
        auto& renderer = MeshRenderer::Attach(child, Build(look), nullptr);
        // Replaces the null material passed to Attach with the full list, one per slot.
        renderer.SetSharedMaterials(look.materials);
        renderer.castShadows = look.castShadows;
        renderer.receiveShadows = look.receiveShadows;
        batches_.emplace_back(&renderer);
        // Only the renderer is switched off, so the piece's object and its other components stay
        // as they were. Left enabled, it would be drawn twice.
        for (const Piece& p : look.pieces) p.renderer->SetEnabled(false);
        combined_ += static_cast<int>(look.pieces.size());
    }
}

}  // namespace engine

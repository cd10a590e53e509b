/*
 * Stores vertex attributes in parallel arrays and triangles in one index array that sub-meshes cut
 * into ranges. Edits are not checked as they come in, so the arrays may disagree while a mesh is
 * being filled; IsValid tells whether they fit together. Each change to this data raises the
 * version, and new bounds come from SetVertices, SetBounds, Clear or an explicit recalculation.
 */
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

namespace engine {

// gpu_ and version_ are left out on purpose: the copy starts at version 1 with no GPU data, so the
// two meshes never share a buffer.
Mesh::Mesh(const Mesh& o)
    : name_(o.name_),
      vertices_(o.vertices_),
      normals_(o.normals_),
      uv_(o.uv_),
      colors_(o.colors_),
      indices_(o.indices_),
      subMeshes_(o.subMeshes_),
      bounds_(o.bounds_) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name_ = o.name_;
    vertices_ = o.vertices_;
    normals_ = o.normals_;
    uv_ = o.uv_;
    colors_ = o.colors_;
    indices_ = o.indices_;
    subMeshes_ = o.subMeshes_;
    bounds_ = o.bounds_;
    // This mesh keeps its own GPU copy and counts its own version on; taking over the other's
    // number could make old GPU data look current.
    ++version_;
    return *this;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    ++version_;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    ++version_;
}

void Mesh::SetTriangles(std::vector<uint32_t> indices) {
    indices_ = std::move(indices);
    subMeshes_.assign(1, SubMesh{0, static_cast<uint32_t>(indices_.size())});
    ++version_;
}

void Mesh::AssignTriangles(std::span<const uint32_t> indices) {
    indices_.assign(indices.begin(), indices.end());
    subMeshes_.assign(1, SubMesh{0, static_cast<uint32_t>(indices_.size())});
    ++version_;
}

// Indices refer to the whole vertex array, not to a part per sub-mesh. Lists of 6 and 3 indices
// become the ranges {0, 6} and {6, 3}; an empty list keeps an empty range, so later sub-meshes
// keep their slot numbers.
void Mesh::SetSubMeshes(const std::vector<std::vector<uint32_t>>& perSubMesh) {
    indices_.clear();
    subMeshes_.clear();
    for (const auto& list : perSubMesh) {
        subMeshes_.push_back({static_cast<uint32_t>(indices_.size()), static_cast<uint32_t>(list.size())});
        indices_.insert(indices_.end(), list.begin(), list.end());
    }
    ++version_;
}

std::vector<Vector3>& Mesh::MutableVertices() {
    ++version_;
    return vertices_;
}
std::vector<Vector3>& Mesh::MutableNormals() {
    ++version_;
    return normals_;
}
std::vector<Vector2>& Mesh::MutableUVs() {
    ++version_;
    return uv_;
}
std::vector<Color>& Mesh::MutableColors() {
    ++version_;
    return colors_;
}

SubMesh Mesh::GetSubMesh(int index) const {
    // An index out of range gives an empty range, which draws nothing.
    if (index < 0 || index >= subMeshCount()) return {};
    return subMeshes_[index];
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3(0.0f));
    // An incomplete triangle at the end is left out, and so is one that points past the vertices.
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
        // The cross product's length is twice the area, which gives the weighting for free.
        Vector3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vector3& n : normals_) {
        float len = glm::length(n);
        // Vertices that no triangle uses, or whose face normals cancel out, would divide by zero;
        // they point up instead.
        n = len > 1e-12f ? n / len : Vector3(0.0f, 1.0f, 0.0f);
    }
    ++version_;
}

// Stops at the first problem. Normals, UVs and colours may each be missing altogether, but one
// that is present needs an entry for every vertex.
bool Mesh::IsValid(std::string* error) const {
    auto fail = [&](const char* message) {
        if (error) *error = message;
        return false;
    };
    size_t n = vertices_.size();
    if (!normals_.empty() && normals_.size() != n) return fail("normal count differs from vertex count");
    if (!uv_.empty() && uv_.size() != n) return fail("uv count differs from vertex count");
    if (!colors_.empty() && colors_.size() != n) return fail("colour count differs from vertex count");
    if (indices_.size() % 3 != 0) return fail("index count is not a multiple of 3");
    for (uint32_t i : indices_)
        if (i >= n) return fail("index out of range");
    for (const SubMesh& s : subMeshes_)
        if (s.indexStart + s.indexCount > indices_.size() || s.indexCount % 3 != 0)
            return fail("sub-mesh range out of bounds");
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    indices_.clear();
    subMeshes_.clear();
    bounds_ = Bounds();
    ++version_;
}

}  // namespace engine

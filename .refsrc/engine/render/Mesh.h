#pragma once
// Triangle mesh data on the CPU. Front faces wind clockwise seen from the front, the normal of a
// triangle (a, b, c) is cross(b - a, c - a) in our left-handed frame. A mesh may be cut into
// sub-meshes (index ranges), each drawn with its own material slot.
//
// Editing goes through the setters or the Mutable accessors; both bump the version so that the
// GPU copy is refreshed on the next draw.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Types.h"
#include "engine/render/GlContext.h"

namespace engine {

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}
    // A copy is a new asset: same data, its own GPU copy.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    // Replaces all triangles with one sub-mesh. The triangle setters leave the bounds as they are.
    void SetTriangles(std::vector<uint32_t> indices);
    // The same, copied into the index buffer the mesh already has: a mesh rebuilt every frame
    // (particles, trails) stops allocating once its buffer has grown to its largest size.
    void AssignTriangles(std::span<const uint32_t> indices);
    // Replaces all triangles with the given sub-meshes, in order.
    void SetSubMeshes(const std::vector<std::vector<uint32_t>>& perSubMesh);

    std::vector<Vector3>& MutableVertices();
    std::vector<Vector3>& MutableNormals();
    std::vector<Vector2>& MutableUVs();
    std::vector<Color>& MutableColors();
    // The accessors bump the version when called; a caller keeping the reference across frames
    // calls this after each change. Bounds do not follow by themselves: RecalculateBounds.
    void MarkModified() { ++version_; }

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    SubMesh GetSubMesh(int index) const;
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    // Smooth normals: area-weighted average of the faces sharing each vertex.
    void RecalculateNormals();

    // Sizes agree, indices are in range and triangles are whole. `error` says what is wrong.
    bool IsValid(std::string* error = nullptr) const;

    void Clear();

    uint64_t version() const { return version_; }
    // The renderer's GPU copy; see GpuResource.
    std::shared_ptr<GpuResource>& gpu() const { return gpu_; }

private:
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    Bounds bounds_;
    uint64_t version_ = 1;
    mutable std::shared_ptr<GpuResource> gpu_;
};

}  // namespace engine

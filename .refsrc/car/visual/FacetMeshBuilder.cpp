/*
 * Turns shapes into flat-shaded triangles held in four parallel per-vertex arrays, with one index
 * list per slot. Box and Lathe split into quads, Quad and Cap into triangles; Triangle applies the
 * current transform and Emit appends the result under the current slot and colour. Slot, colour
 * and transform are state read as a facet is added, so they must be set before the shape they
 * concern. Build copies what has gathered and leaves the builder as it was.
 */
#include "car/visual/FacetMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

using engine::Vector2;
using engine::Vector3;

namespace {
// Corners closer than this are one corner; facets smaller than this (square metres) are dropped.
constexpr float kWeld = 1e-5f;
constexpr float kMinArea = 1e-9f;
}  // namespace

// At least one slot exists even for a count of zero or less, so SetSlot has a valid range to clamp
// to.
FacetMeshBuilder::FacetMeshBuilder(int slotCount) : slots_(static_cast<size_t>(std::max(slotCount, 1))) {}

void FacetMeshBuilder::SetSlot(int slot) {
    slot_ = std::clamp(slot, 0, static_cast<int>(slots_.size()) - 1);
}

void FacetMeshBuilder::SetTransform(const engine::Matrix4x4& transform) {
    transform_ = transform;
    // A negative determinant means the transform mirrors, which would turn facets inside out;
    // Triangle reads this flag to swap two corners back.
    mirrored_ = glm::determinant(glm::mat3(transform)) < 0.0f;
}

void FacetMeshBuilder::Emit(const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 n = glm::cross(b - a, c - a);
    const float doubleArea = glm::length(n);
    // The cross product's length is twice the area, hence the factor two. Leaving before anything
    // is appended keeps the arrays equally long and avoids dividing by almost zero below.
    if (doubleArea < 2.0f * kMinArea) return;
    const Vector3 normal = n / doubleArea;
    auto& list = slots_[static_cast<size_t>(slot_)];
    const Vector3 corners[3] = {a, b, c};
    const Vector2 uvs[3] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        list.push_back(static_cast<uint32_t>(vertices_.size()));
        vertices_.push_back(corners[i]);
        normals_.push_back(normal);
        uv_.push_back(uvs[i]);
        colors_.push_back(color_);
    }
}

void FacetMeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 ta = Vector3(transform_ * engine::Vector4(a, 1.0f));
    const Vector3 tb = Vector3(transform_ * engine::Vector4(b, 1.0f));
    const Vector3 tc = Vector3(transform_ * engine::Vector4(c, 1.0f));
    if (mirrored_)
        Emit(ta, tc, tb);
    else
        Emit(ta, tb, tc);
}

void FacetMeshBuilder::Quad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3) {
    Vector3 corners[4];
    int count = 0;
    // Only neighbours are compared, before the transform. If p1 repeats p0, the three corners left
    // make one triangle; with two or fewer left nothing is added.
    for (const Vector3& p : {p0, p1, p2, p3})
        if (count == 0 || glm::distance(p, corners[count - 1]) > kWeld) corners[count++] = p;
    if (count > 1 && glm::distance(corners[count - 1], corners[0]) <= kWeld) --count;
    if (count == 4) {
        Triangle(corners[0], corners[1], corners[2]);
        Triangle(corners[0], corners[2], corners[3]);
    } else if (count == 3) {
        Triangle(corners[0], corners[1], corners[2]);
    }
}

void FacetMeshBuilder::Box(const Vector3& center, const Vector3& size) {
    const Vector3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return center + Vector3(x * h.x, y * h.y, z * h.z); };
    // Each face clockwise seen from outside.
    Quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1));      // +x
    Quad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1));  // -x
    Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1));      // +y
    Quad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1));  // -y
    Quad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1));      // +z
    Quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1));  // -z
}

void FacetMeshBuilder::Lathe(std::span<const Vector2> profile, int segments, float startAngle) {
    segments = std::max(segments, 3);
    const size_t n = profile.size();
    if (n < 2) return;
    auto at = [&](const Vector2& p, int s) {
        const float t = startAngle + 6.28318530718f * static_cast<float>(s) / static_cast<float>(segments);
        return Vector3(p.x, p.y * std::cos(t), p.y * std::sin(t));
    };
    for (int s = 0; s < segments; ++s)
        for (size_t k = 0; k < n; ++k) {
            const Vector2& a = profile[k];
            // The wrap closes the profile. An edge lying on the axis has radius 0 at both ends, so
            // its quads merge to two points and vanish.
            const Vector2& b = profile[(k + 1) % n];
            Quad(at(a, s), at(a, s + 1), at(b, s + 1), at(b, s));
        }
}

void FacetMeshBuilder::Cap(const std::vector<Vector3>& ring, const Vector3& center, bool facingFront) {
    const size_t n = ring.size();
    for (size_t k = 0; k < n; ++k) {
        const Vector3& a = ring[k];
        const Vector3& b = ring[(k + 1) % n];
        if (glm::distance(a, b) <= kWeld) continue;
        // For ring points (0, 1) then (1, 0) around the origin, centre-a-b has its normal along
        // -z, which suits the rear cap; the front cap swaps a and b to face +z.
        if (facingFront)
            Triangle(center, b, a);
        else
            Triangle(center, a, b);
    }
}

int FacetMeshBuilder::triangleCount() const {
    size_t count = 0;
    for (const auto& s : slots_) count += s.size() / 3;
    return static_cast<int>(count);
}

std::shared_ptr<engine::Mesh> FacetMeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<engine::Mesh>(std::move(name));
    mesh->SetVertices(vertices_);
    mesh->SetNormals(normals_);
    mesh->SetUVs(uv_);
    mesh->SetColors(colors_);
    mesh->SetSubMeshes(slots_);
    mesh->RecalculateBounds();
    return mesh;
}

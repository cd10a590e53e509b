/*
 * Collects vertices and triangles for a mesh and builds the basic shapes from them. Each vertex
 * passes through the current transform and takes the current colour as it is added, so both must
 * be set beforehand, and changing them later leaves earlier vertices alone. Triangles go into the
 * last sub-mesh list and use indices returned by AddVertex. Build copies the result into a Mesh,
 * and the static shape functions each run a builder of their own from start to finish.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Zero-area triangles and zero normals have no direction, so the caller names one to use instead
// of dividing by zero.
Vector3 SafeNormalize(const Vector3& v, const Vector3& fallback) {
    float len = glm::length(v);
    return len > 1e-12f ? v / len : fallback;
}
}  // namespace

void MeshBuilder::SetTransform(const Matrix4x4& m) {
    transform_ = m;
    glm::mat3 linear(m);
    // The inverse transpose keeps normals at right angles to their surface under uneven scaling,
    // where the plain matrix would tilt them. It needs a transform that can be inverted, so no
    // axis may be scaled to zero.
    normalMatrix_ = glm::transpose(glm::inverse(linear));
    // Scaling one axis by -1 gives a negative determinant, scaling two gives a positive one: only
    // an odd number of flips reverses the winding.
    mirrored_ = glm::determinant(linear) < 0.0f;
}

// An empty current list is used again, so repeated calls add no empty sub-meshes. There must
// always be at least one list, as back() is called without a check.
void MeshBuilder::BeginSubMesh() {
    if (!subMeshes_.back().empty()) subMeshes_.emplace_back();
}

uint32_t MeshBuilder::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
    vertices_.push_back(Vector3(transform_ * Vector4(position, 1.0f)));
    normals_.push_back(SafeNormalize(normalMatrix_ * normal, Vector3(0.0f, 1.0f, 0.0f)));
    uv_.push_back(uv);
    colors_.push_back(color_);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::AddTriangleIndices(uint32_t a, uint32_t b, uint32_t c) {
    // The caller winds in local space; a mirroring transform turns that inside out.
    if (mirrored_) std::swap(b, c);
    auto& list = subMeshes_.back();
    list.push_back(a);
    list.push_back(b);
    list.push_back(c);
}

// The normal is worked out in local space because AddVertex transforms it. The corners get
// vertices of their own, which keeps the edges to neighbouring faces hard.
void MeshBuilder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 n = SafeNormalize(glm::cross(b - a, c - a), Vector3(0.0f, 1.0f, 0.0f));
    uint32_t ia = AddVertex(a, n, {0.0f, 0.0f});
    uint32_t ib = AddVertex(b, n, {0.0f, 1.0f});
    uint32_t ic = AddVertex(c, n, {1.0f, 1.0f});
    AddTriangleIndices(ia, ib, ic);
}

// Corners go round the outline, starting bottom left, then top left in texture space. The quad is
// split along p0 to p2, and adding both cross products gives a bent quad one normal weighted by
// area.
void MeshBuilder::AddQuad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3) {
    Vector3 n =
        SafeNormalize(glm::cross(p1 - p0, p2 - p0) + glm::cross(p2 - p0, p3 - p0), Vector3(0.0f, 1.0f, 0.0f));
    uint32_t i0 = AddVertex(p0, n, {0.0f, 0.0f});
    uint32_t i1 = AddVertex(p1, n, {0.0f, 1.0f});
    uint32_t i2 = AddVertex(p2, n, {1.0f, 1.0f});
    uint32_t i3 = AddVertex(p3, n, {1.0f, 0.0f});
    AddTriangleIndices(i0, i1, i2);
    AddTriangleIndices(i0, i2, i3);
}

void MeshBuilder::AddMesh(const Mesh& mesh, const Matrix4x4& transform, std::optional<Color> color,
                          int subMeshIndex) {
    Matrix4x4 saved = transform_;
    // The mesh goes through its own transform first and then through the builder's current one.
    SetTransform(saved * transform);
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    // Source indices count from 0, so they are moved past the vertices already here: with 10
    // present, index 3 becomes 13.
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    Color savedColor = color_;
    for (size_t i = 0; i < v.size(); ++i) {
        color_ = color ? *color : (i < col.size() ? col[i] : Color::White());
        AddVertex(v[i], i < n.size() ? n[i] : Vector3(0.0f, 1.0f, 0.0f),
                  i < uv.size() ? uv[i] : Vector2(0.0f));
    }
    color_ = savedColor;
    const auto& idx = mesh.indices();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        if (subMeshIndex >= 0 && s != subMeshIndex) continue;
        SubMesh sm = mesh.GetSubMesh(s);
        for (uint32_t i = sm.indexStart; i + 2 < sm.indexStart + sm.indexCount; i += 3)
            AddTriangleIndices(base + idx[i], base + idx[i + 1], base + idx[i + 2]);
    }
    // Goes through SetTransform so that the normal matrix and the mirror flag are restored along
    // with the transform.
    SetTransform(saved);
}

void MeshBuilder::AddBox(const Vector3& center, const Vector3& size) {
    Vector3 h = size * 0.5f;
    // For each face: outward normal n and the face's "up" b; the face's "right" is cross(n, b),
    // which makes the corner order below clockwise seen from outside.
    const Vector3 faces[6][2] = {
        {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        Vector3 n = f[0], b = f[1], a = glm::cross(n, b);
        // Multiplies each component by the half size. For size (2, 4, 6) the +X face has a = (0,
        // 0, 1), and its corner (-1, -1) lies at (1, -2, -3) from the centre.
        auto corner = [&](float sa, float sb) { return center + (n + a * sa + b * sb) * h; };
        uint32_t i0 = AddVertex(corner(-1, -1), n, {0, 0});
        uint32_t i1 = AddVertex(corner(-1, 1), n, {0, 1});
        uint32_t i2 = AddVertex(corner(1, 1), n, {1, 1});
        uint32_t i3 = AddVertex(corner(1, -1), n, {1, 0});
        AddTriangleIndices(i0, i1, i2);
        AddTriangleIndices(i0, i2, i3);
    }
}

void MeshBuilder::AddCylinderShape(float radius, float height, int segments, int axis) {
    Matrix4x4 saved = transform_;
    Matrix4x4 turn(1.0f);
    // The shape is built along Y; these turns bring +Y to +X for axis 0 and to +Z for axis 2.
    // Other values leave it upright.
    if (axis == 0) turn = glm::rotate(Matrix4x4(1.0f), -std::numbers::pi_v<float> / 2, Vector3(0, 0, 1));
    if (axis == 2) turn = glm::rotate(Matrix4x4(1.0f), std::numbers::pi_v<float> / 2, Vector3(1, 0, 0));
    SetTransform(saved * turn);

    segments = std::max(segments, 3);
    float hy = height * 0.5f;
    // Angle 0 points along +Z and a quarter turn along +X, so with 4 segments ring(1) is (1, 0,
    // 0).
    auto ring = [&](int s) {
        float t = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
        return Vector3(std::sin(t), 0.0f, std::cos(t));
    };
    // Sides: smooth. Corner order bottom θ0, bottom θ1, top θ1, top θ0 winds outwards.
    for (int s = 0; s < segments; ++s) {
        Vector3 d0 = ring(s), d1 = ring(s + 1);
        float u0 = static_cast<float>(s) / static_cast<float>(segments);
        float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        uint32_t a = AddVertex(d0 * radius + Vector3(0, -hy, 0), d0, {u0, 0});
        uint32_t d = AddVertex(d1 * radius + Vector3(0, -hy, 0), d1, {u1, 0});
        uint32_t c = AddVertex(d1 * radius + Vector3(0, hy, 0), d1, {u1, 1});
        uint32_t b = AddVertex(d0 * radius + Vector3(0, hy, 0), d0, {u0, 1});
        AddTriangleIndices(a, d, c);
        AddTriangleIndices(a, c, b);
    }
    // Caps: flat fans.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? hy : -hy;
        Vector3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
        uint32_t centre = AddVertex({0, y, 0}, n, {0.5f, 0.5f});
        for (int s = 0; s < segments; ++s) {
            Vector3 d0 = ring(s), d1 = ring(s + 1);
            uint32_t p0 =
                AddVertex(d0 * radius + Vector3(0, y, 0), n, {0.5f + d0.x * 0.5f, 0.5f + d0.z * 0.5f});
            uint32_t p1 =
                AddVertex(d1 * radius + Vector3(0, y, 0), n, {0.5f + d1.x * 0.5f, 0.5f + d1.z * 0.5f});
            // The ring runs the same way for both caps, so the lower one swaps two corners to face
            // down.
            if (cap == 0)
                AddTriangleIndices(centre, p0, p1);
            else
                AddTriangleIndices(centre, p1, p0);
        }
    }
    SetTransform(saved);
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    // SetVertices also computes the bounds. The arrays are copied, so the builder can be added to
    // and built again.
    mesh->SetVertices(vertices_);
    mesh->SetNormals(normals_);
    mesh->SetUVs(uv_);
    mesh->SetColors(colors_);
    std::vector<std::vector<uint32_t>> subs = subMeshes_;
    while (subs.size() > 1 && subs.back().empty()) subs.pop_back();
    // Trailing empty lists are gone by now, but one list always remains, so even an empty builder
    // gives a mesh with one sub-mesh.
    mesh->SetSubMeshes(subs);
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size, const Color& color) {
    MeshBuilder b;
    b.SetColor(color);
    b.AddBox(Vector3(0.0f), size);
    return b.Build("Box");
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int subdivisionsX, int subdivisionsZ,
                                         const Color& color) {
    int sx = std::max(subdivisionsX, 1), sz = std::max(subdivisionsZ, 1);
    MeshBuilder b;
    b.SetColor(color);
    const Vector3 up(0, 1, 0);
    // Grid lines number one more than cells: 2 by 3 cells give 3 * 4 = 12 shared vertices, centred
    // on the origin.
    for (int j = 0; j <= sz; ++j) {
        for (int i = 0; i <= sx; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(sx);
            float v = static_cast<float>(j) / static_cast<float>(sz);
            b.AddVertex({-width * 0.5f + width * u, 0.0f, -depth * 0.5f + depth * v}, up, {u, v});
        }
    }
    // Must match the order in which the vertices were added, row by row along x. With sx = 2,
    // at(1, 2) is 2 * 3 + 1 = 7.
    auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (sx + 1) + i); };
    for (int j = 0; j < sz; ++j) {
        for (int i = 0; i < sx; ++i) {
            // (i,j) → (i,j+1) → (i+1,j+1) runs +z then +x: clockwise seen from above.
            b.AddTriangleIndices(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            b.AddTriangleIndices(at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    }
    return b.Build("Plane");
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments, int axis,
                                            const Color& color) {
    MeshBuilder b;
    b.SetColor(color);
    b.AddCylinderShape(radius, height, segments, std::clamp(axis, 0, 2));
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings, const Color& color) {
    segments = std::max(segments, 3);
    // With a single ring both triangle halves would be skipped below, leaving no surface.
    rings = std::max(rings, 2);
    MeshBuilder b;
    b.SetColor(color);
    for (int k = 0; k <= rings; ++k) {
        float phi = std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(rings);
        // One extra column repeats the first position with u = 1, so the texture does not run
        // backwards across the seam. Row k = 0 is the top pole.
        for (int s = 0; s <= segments; ++s) {
            float theta = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 d(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
            b.AddVertex(d * radius, d,
                        {static_cast<float>(s) / static_cast<float>(segments),
                         1.0f - static_cast<float>(k) / static_cast<float>(rings)});
        }
    }
    auto at = [&](int k, int s) { return static_cast<uint32_t>(k * (segments + 1) + s); };
    for (int k = 0; k < rings; ++k) {
        for (int s = 0; s < segments; ++s) {
            uint32_t a = at(k, s), bb = at(k, s + 1), c = at(k + 1, s + 1), d = at(k + 1, s);
            // The pole rows collapse to points; skip their zero-area halves.
            if (k != 0) b.AddTriangleIndices(a, c, bb);
            if (k != rings - 1) b.AddTriangleIndices(a, d, c);
        }
    }
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments, const Color& color) {
    segments = std::max(segments, 3);
    MeshBuilder b;
    b.SetColor(color);
    float hy = height * 0.5f;
    auto dir = [&](float s) {
        float t = kTwoPi * s / static_cast<float>(segments);
        return Vector3(std::sin(t), 0.0f, std::cos(t));
    };
    // At right angles to the slope: radius 3 and height 4 towards +Z give (0, 3, 4) / 5 = (0, 0.6,
    // 0.8).
    auto slopeNormal = [&](const Vector3& d) {
        return SafeNormalize(Vector3(d.x * height, radius, d.z * height), d);
    };
    for (int s = 0; s < segments; ++s) {
        Vector3 d0 = dir(static_cast<float>(s)), d1 = dir(static_cast<float>(s + 1));
        Vector3 dm = dir(static_cast<float>(s) + 0.5f);
        uint32_t p0 = b.AddVertex(d0 * radius + Vector3(0, -hy, 0), slopeNormal(d0), {0, 0});
        uint32_t p1 = b.AddVertex(d1 * radius + Vector3(0, -hy, 0), slopeNormal(d1), {1, 0});
        // The tip has no single normal, so each side gets its own tip vertex, with the normal of
        // the direction halfway between its two base corners.
        uint32_t tip = b.AddVertex({0, hy, 0}, slopeNormal(dm), {0.5f, 1});
        b.AddTriangleIndices(p0, p1, tip);
    }
    const Vector3 down(0, -1, 0);
    uint32_t centre = b.AddVertex({0, -hy, 0}, down, {0.5f, 0.5f});
    for (int s = 0; s < segments; ++s) {
        Vector3 d0 = dir(static_cast<float>(s)), d1 = dir(static_cast<float>(s + 1));
        uint32_t p0 =
            b.AddVertex(d0 * radius + Vector3(0, -hy, 0), down, {0.5f + d0.x * 0.5f, 0.5f + d0.z * 0.5f});
        uint32_t p1 =
            b.AddVertex(d1 * radius + Vector3(0, -hy, 0), down, {0.5f + d1.x * 0.5f, 0.5f + d1.z * 0.5f});
        // Swapped against the ring direction so that the base faces down.
        b.AddTriangleIndices(centre, p1, p0);
    }
    return b.Build("Cone");
}

std::shared_ptr<Mesh> MeshBuilder::Quad(const Vector2& size, const Color& color) {
    MeshBuilder b;
    b.SetColor(color);
    float w = size.x * 0.5f, h = size.y * 0.5f;
    // This corner order gives the normal -Z, so the front is seen from the negative Z side looking
    // towards +Z.
    b.AddQuad({-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0});
    return b.Build("Quad");
}

// Null meshes are skipped, and a negative subMeshIndex takes all sub-meshes. Merging puts
// everything into one list; otherwise instances with 2 and 1 non-empty sub-meshes give 3, in that
// order.
std::shared_ptr<Mesh> MeshBuilder::Combine(std::span<const CombineInstance> instances, bool mergeSubMeshes) {
    MeshBuilder b;
    for (const CombineInstance& inst : instances) {
        if (!inst.mesh) continue;
        if (mergeSubMeshes) {
            b.AddMesh(*inst.mesh, inst.transform, inst.color, inst.subMeshIndex);
            continue;
        }
        for (int s = 0; s < inst.mesh->subMeshCount(); ++s) {
            if (inst.subMeshIndex >= 0 && s != inst.subMeshIndex) continue;
            // Must come before AddMesh, which appends to the current list. A source sub-mesh
            // without triangles leaves that list empty for the next one, so it gets no slot of its
            // own.
            b.BeginSubMesh();
            b.AddMesh(*inst.mesh, inst.transform, inst.color, s);
        }
    }
    return b.Build("Combined");
}

}  // namespace engine

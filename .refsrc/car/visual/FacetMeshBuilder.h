#pragma once
// Builds flat-shaded low-poly meshes facet by facet: every triangle gets its own vertices and its
// face normal, so edges stay crisp. Triangles go into numbered material slots in any order;
// Build() turns each slot into one sub-mesh. Corners wind clockwise seen from outside (the
// engine's front face), and facets that have collapsed to a line or a point are dropped, so
// shapes whose sections pinch (a wheel arch starting, a disc at its axis) stay valid.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/Mesh.h"

class FacetMeshBuilder {
public:
    explicit FacetMeshBuilder(int slotCount);

    // Slot and vertex colour of the facets added from now on.
    void SetSlot(int slot);
    void SetColor(const engine::Color& color) { color_ = color; }
    const engine::Color& currentColor() const { return color_; }
    // Applied to the following positions. Rotations, translations and uniform scales keep the
    // winding; a mirroring transform is compensated.
    void SetTransform(const engine::Matrix4x4& transform);
    const engine::Matrix4x4& transform() const { return transform_; }

    void Triangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c);
    // Split along p0-p2; repeated corners are merged first.
    void Quad(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
              const engine::Vector3& p3);
    // Axis-aligned in the current transform.
    void Box(const engine::Vector3& center, const engine::Vector3& size);
    // A closed profile of (axial position along x, radius) turned about the x axis. The profile
    // runs clockwise with the axis pointing right and the radius up (outer edge left to right).
    void Lathe(std::span<const engine::Vector2> profile, int segments, float startAngle = 0.0f);
    // Bands between rings of equal length lying in planes of rising z; each ring runs clockwise
    // seen from the front (x right, y up). `bandSlot(section, k)` chooses the slot of the band
    // between ring points k and k+1 of sections `section` and `section + 1`; the colour is set the
    // same way by `bandColor`.
    template <class SlotFn, class ColorFn>
    void Loft(const std::vector<std::vector<engine::Vector3>>& sections, SlotFn bandSlot, ColorFn bandColor) {
        for (size_t s = 0; s + 1 < sections.size(); ++s) {
            const auto& a = sections[s];
            const auto& b = sections[s + 1];
            const size_t n = a.size();
            for (size_t k = 0; k < n; ++k) {
                const size_t k1 = (k + 1) % n;
                SetSlot(bandSlot(static_cast<int>(s), static_cast<int>(k)));
                SetColor(bandColor(static_cast<int>(s), static_cast<int>(k)));
                Quad(a[k], b[k], b[k1], a[k1]);
            }
        }
    }
    // Fills a ring (clockwise seen from the front) as a fan around `center`. `facingFront` is true
    // for the frontmost section of a loft, false for the rearmost.
    void Cap(const std::vector<engine::Vector3>& ring, const engine::Vector3& center, bool facingFront);

    int triangleCount() const;
    std::shared_ptr<engine::Mesh> Build(std::string name) const;

private:
    void Emit(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c);

    std::vector<engine::Vector3> vertices_;
    std::vector<engine::Vector3> normals_;
    std::vector<engine::Vector2> uv_;
    std::vector<engine::Color> colors_;
    std::vector<std::vector<uint32_t>> slots_;
    int slot_ = 0;
    engine::Color color_ = engine::Color::White();
    engine::Matrix4x4 transform_{1.0f};
    bool mirrored_ = false;
};

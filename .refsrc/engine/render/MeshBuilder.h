#pragma once
// Builds meshes in code: the game's cars, road and scenery are made of these shapes, so no model
// files are needed. Shapes are centred on the origin unless said; sizes are full sizes.
//
// Faces are flat-shaded where the shape has edges (box, cone base, cylinder caps) and smooth on
// curved surfaces. UVs run 0..1 over each face.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/Mesh.h"

namespace engine {

struct CombineInstance {
    const Mesh* mesh = nullptr;
    Matrix4x4 transform{1.0f};
    int subMeshIndex = -1;       // -1: every sub-mesh
    std::optional<Color> color;  // replaces the vertex colours of this instance
};

class MeshBuilder {
public:
    // --- Building by hand -------------------------------------------------------------
    // Vertex colour given to the following vertices (white at start).
    void SetColor(const Color& c) { color_ = c; }
    // Transform applied to the following vertices and normals.
    void SetTransform(const Matrix4x4& m);
    // Triangles added from now on go into a new sub-mesh (material slot).
    void BeginSubMesh();

    uint32_t AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv = Vector2(0.0f));
    void AddTriangleIndices(uint32_t a, uint32_t b, uint32_t c);
    // One flat triangle; corners clockwise seen from the front.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    // One flat quad p0 p1 p2 p3, clockwise seen from the front (split along p0-p2).
    void AddQuad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3);
    // Appends another mesh (all its sub-meshes into the current one) under `transform`, after the
    // builder's own transform. A mirroring transform keeps the faces facing outwards.
    void AddMesh(const Mesh& mesh, const Matrix4x4& transform = Matrix4x4(1.0f),
                 std::optional<Color> color = std::nullopt, int subMeshIndex = -1);

    // Shapes appended in place (under the current transform and colour).
    void AddBox(const Vector3& center, const Vector3& size);

    bool empty() const { return vertices_.empty(); }
    std::shared_ptr<Mesh> Build(std::string name = {}) const;

    // --- Ready-made shapes ------------------------------------------------------------
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1.0f),
                                     const Color& color = Color::White());
    // In the xz plane facing +y, `subdivisions` quads along each side.
    static std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisionsX = 1, int subdivisionsZ = 1,
                                       const Color& color = Color::White());
    // Axis 0 = x (a wheel), 1 = y (a post), 2 = z. `height` is the length along the axis.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16, int axis = 1,
                                          const Color& color = Color::White());
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 16, int rings = 12,
                                        const Color& color = Color::White());
    // Base at y = -height/2, apex at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 16,
                                      const Color& color = Color::White());
    // A unit quad in the xy plane facing -z (towards a camera looking along +z): billboards.
    static std::shared_ptr<Mesh> Quad(const Vector2& size = Vector2(1.0f),
                                      const Color& color = Color::White());

    // Merges meshes under their transforms. With `mergeSubMeshes` everything lands in one
    // sub-mesh; otherwise each instance's sub-meshes stay separate slots, in order.
    static std::shared_ptr<Mesh> Combine(std::span<const CombineInstance> instances,
                                         bool mergeSubMeshes = true);

private:
    void AddCylinderShape(float radius, float height, int segments, int axis);

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> subMeshes_{1};
    Matrix4x4 transform_{1.0f};
    glm::mat3 normalMatrix_{1.0f};
    bool mirrored_ = false;
    Color color_ = Color::White();
};

}  // namespace engine

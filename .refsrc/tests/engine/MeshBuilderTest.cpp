/*
 * Builds meshes and checks their geometry, index ranges and bookkeeping. Two helpers do most of
 * the shape work: one checks winding and normals against a point inside the shape, the other
 * compares bounds by centre and full size. The builder tests run boxes, spheres, cones, cylinders,
 * planes, quads and combined meshes through them. The Mesh tests cover validity, version numbers,
 * copying and replacing the triangles.
 */
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Every triangle of a convex shape must face away from its centre, and the vertex normals must
// agree with the face they belong to: both decide what the GL renderer culls and lights.
void ExpectOutwardFaces(const Mesh& mesh, const Vector3& centre) {
    std::string error;
    // Has to come first, because the loop below uses the indices unchecked. An ASSERT here leaves
    // this helper only; the calling test carries on.
    ASSERT_TRUE(mesh.IsValid(&error)) << error;
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& idx = mesh.indices();
    ASSERT_EQ(n.size(), v.size());
    for (size_t i = 0; i < idx.size(); i += 3) {
        Vector3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
        // The winding order sets the direction of this vector, and its length is twice the
        // triangle's area, so a length near zero means a collapsed triangle.
        Vector3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << i / 3;
        Vector3 middle = (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(face, middle - centre), 0.0f)
            << mesh.name() << " triangle " << i / 3 << " faces inwards";
        // A positive dot product lets smooth normals lean away from the face, as on a sphere, but
        // not past 90 degrees.
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(glm::dot(n[idx[i + k]], face), 0.0f) << mesh.name() << " triangle " << i / 3;
    }
}

void ExpectBounds(const Mesh& mesh, const Vector3& centre, const Vector3& size) {
    EXPECT_NEAR(mesh.bounds().center.x, centre.x, 1e-4f);
    EXPECT_NEAR(mesh.bounds().center.y, centre.y, 1e-4f);
    EXPECT_NEAR(mesh.bounds().center.z, centre.z, 1e-4f);
    EXPECT_NEAR(mesh.bounds().Size().x, size.x, 1e-4f);
    EXPECT_NEAR(mesh.bounds().Size().y, size.y, 1e-4f);
    EXPECT_NEAR(mesh.bounds().Size().z, size.z, 1e-4f);
}

TEST(MeshBuilder, ShapesFaceOutwardsWithExactBounds) {
    auto box = MeshBuilder::Box({2, 1, 4});
    ExpectOutwardFaces(*box, {0, 0, 0});
    ExpectBounds(*box, {0, 0, 0}, {2, 1, 4});
    EXPECT_EQ(box->triangleCount(), 12);

    auto sphere = MeshBuilder::Sphere(1.5f, 12, 8);
    ExpectOutwardFaces(*sphere, {0, 0, 0});
    ExpectBounds(*sphere, {0, 0, 0}, {3, 3, 3});

    auto cone = MeshBuilder::Cone(1.0f, 2.0f, 10);
    ExpectOutwardFaces(*cone, {0, -0.5f, 0});  // inside the cone, below its centre of volume
    // Ten points around the base stand 36 degrees apart. They reach both ends of z, but the
    // nearest to the x axis is 18 degrees off, so the width is 2 * cos(18°), about 1.90, and not
    // 2.
    ExpectBounds(*cone, {0, 0, 0}, {2 * std::cos(glm::radians(18.0f)), 2, 2});

    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        auto cyl = MeshBuilder::Cylinder(0.5f, 0.3f, 16, axis);
        ExpectOutwardFaces(*cyl, {0, 0, 0});
        Vector3 size(1.0f);
        // The axis index picks x, y or z for the length of 0.3; the other two sizes are the
        // diameter, 1.
        size[axis] = 0.3f;
        ExpectBounds(*cyl, {0, 0, 0}, size);
    }
}

TEST(MeshBuilder, PlaneFacesUpAndQuadFacesTheCamera) {
    auto plane = MeshBuilder::Plane(10, 6, 4, 3);
    EXPECT_EQ(plane->vertexCount(), 5 * 4);
    EXPECT_EQ(plane->triangleCount(), 4 * 3 * 2);
    // A flat sheet has no inside, so a point below it stands in for the centre, and outwards then
    // means up.
    ExpectOutwardFaces(*plane, {0, -1, 0});
    ExpectBounds(*plane, {0, 0, 0}, {10, 0, 6});
    EXPECT_EQ(plane->uv().front(), Vector2(0, 0));
    EXPECT_EQ(plane->uv().back(), Vector2(1, 1));

    // Billboards face a camera that looks along +z.
    auto quad = MeshBuilder::Quad({2, 1});
    // With the reference point at +z, outwards means towards -z, back at the camera.
    ExpectOutwardFaces(*quad, {0, 0, 1});
}

TEST(MeshBuilder, CombineKeepsFacesOutwardUnderMirrorAndSplitsSlots) {
    auto box = MeshBuilder::Box();
    auto wheel = MeshBuilder::Cylinder(0.4f, 0.2f, 12, 0);
    // The scale applies first, then the move to x = -3. Mirroring one axis reverses the winding,
    // so the builder has to swap the index order or the wheel would turn inside out.
    Matrix4x4 mirror = glm::scale(glm::translate(Matrix4x4(1.0f), Vector3(-3, 0, 0)), Vector3(-1, 1, 1));
    const CombineInstance parts[] = {
        {box.get(), glm::translate(Matrix4x4(1.0f), Vector3(3, 0, 0)), -1, Color::Red()},
        {wheel.get(), mirror, -1, std::nullopt},
    };
    auto merged = MeshBuilder::Combine(parts, true);
    EXPECT_EQ(merged->subMeshCount(), 1);
    EXPECT_EQ(merged->triangleCount(), box->triangleCount() + wheel->triangleCount());
    // The box spans x from 2.5 to 3.5 and the wheel from -3.1 to -2.9. Together that is -3.1 to
    // 3.5: centre 0.2, size 6.6.
    ExpectBounds(*merged, {0.2f, 0, 0}, {6.6f, 1, 1});
    EXPECT_EQ(merged->colors().front(), Color::Red());
    // A part without a colour of its own is filled with white, so the colour array still covers
    // every vertex.
    EXPECT_EQ(merged->colors().back(), Color::White());

    // Each part's faces still point away from that part's own centre after the mirror.
    MeshBuilder onlyWheel;
    // Built alone because the merged mesh is not convex, and no single centre would suit both
    // parts.
    onlyWheel.AddMesh(*wheel, mirror);
    ExpectOutwardFaces(*onlyWheel.Build("mirrored wheel"), {-3, 0, 0});

    auto slots = MeshBuilder::Combine(parts, false);
    ASSERT_EQ(slots->subMeshCount(), 2);
    // The box has 12 triangles, hence 36 indices, and the wheel's range starts right after them.
    EXPECT_EQ(slots->GetSubMesh(0).indexCount, 36u);
    EXPECT_EQ(slots->GetSubMesh(1).indexStart, 36u);
}

TEST(Mesh, ValidityAndRecalculation) {
    Mesh m("bad");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // Three vertices allow indices 0 to 2. Setting a bad index is accepted; IsValid is what
    // reports it.
    m.SetTriangles({0, 1, 3});
    std::string error;
    EXPECT_FALSE(m.IsValid(&error));
    EXPECT_EQ(error, "index out of range");
    m.SetTriangles({0, 1, 2});
    EXPECT_TRUE(m.IsValid());
    m.RecalculateNormals();
    // (0,0,0) → (0,1,0) → (1,0,0) winds clockwise seen from −z, so it faces −z.
    EXPECT_NEAR(m.normals()[0].z, -1.0f, 1e-6f);
    uint64_t before = m.version();
    m.MutableVertices()[2] = {2, 0, 0};
    m.RecalculateBounds();
    EXPECT_GT(m.version(), before);
    EXPECT_NEAR(m.bounds().Size().x, 2.0f, 1e-6f);
    Mesh copy = m;
    EXPECT_EQ(copy.vertices(), m.vertices());
    // The copy has its own vertex data but no GPU object, which must not be shared between two
    // meshes.
    EXPECT_EQ(copy.gpu(), nullptr);
}

TEST(Mesh, AssignTrianglesReplacesAllWithOneSubMeshInTheBufferItHas) {
    Mesh m("rebuilt");
    // Two submeshes with 9 indices in all: the 12 assigned below need more room, and the second
    // submesh has to go.
    m.SetSubMeshes({{0, 1, 2}, {2, 1, 3, 3, 1, 4}});
    const std::vector<uint32_t> big{0, 1, 2, 2, 1, 3, 3, 1, 4, 4, 1, 5};
    const Bounds box = Bounds::FromMinMax({-1, -2, -3}, {4, 5, 6});
    m.SetBounds(box);  // the particles and trails fit their own box
    uint64_t before = m.version();
    m.AssignTriangles(big);
    EXPECT_GT(m.version(), before);
    EXPECT_EQ(m.bounds(), box) << "the triangles leave the bounds alone";
    EXPECT_EQ(m.indices(), big);
    ASSERT_EQ(m.subMeshCount(), 1);
    EXPECT_EQ(m.GetSubMesh(0).indexStart, 0u);
    EXPECT_EQ(m.GetSubMesh(0).indexCount, 12u);
    // Taken after the larger set is in place, since growing may move the buffer. The next set has
    // 3 indices and fits, so the address must stay the same.
    const uint32_t* buffer = m.indices().data();
    m.AssignTriangles(std::span<const uint32_t>(big).first(3));
    EXPECT_EQ(m.indices(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(m.GetSubMesh(0).indexCount, 3u);
    EXPECT_EQ(m.indices().data(), buffer) << "a smaller set reuses the buffer";
    // An empty set still leaves submesh 0 in place with a count of 0, so asking for it stays
    // valid.
    m.AssignTriangles({});
    EXPECT_EQ(m.triangleCount(), 0);
    EXPECT_EQ(m.GetSubMesh(0).indexCount, 0u);
}

}  // namespace
}  // namespace engine

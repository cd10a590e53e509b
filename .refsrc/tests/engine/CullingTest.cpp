/*
 * Tests visibility from single planes up to draw counts. One fixed camera supplies the six frustum
 * planes, which are checked alone and then against boxes, and the boxes of moved meshes come from
 * transforming their local bounds. The renderer tests hand draw items built that way to a renderer
 * that is judged by its counters, so the rules for layers, materials, frustum and shadows can be
 * read off as numbers.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Half the height seen at depth 10 is 10 * tan 30° = 5.77 and half the width is 4/3 of that, 7.70.
// The edge cases in the box table rest on these and on the depth range of 0.5 to 100.
CameraView Camera() {
    CameraView cam;
    cam.pixelSize = {800, 600};
    cam.fieldOfView = 60.0f;
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 100.0f;
    return cam;
}

TEST(GeometryUtility, TestPlanesAABBTable) {
    auto planes = GeometryUtility::CalculateFrustumPlanes(Camera());
    struct Case {
        const char* what;
        Bounds box;
        bool visible;
    };
    // The second vector is the full size, not the half extent. The box at z = 0.3 with depth 0.6
    // reaches from 0 to 0.6 and crosses the near plane at 0.5, while the one at 0.2 ends at 0.25.
    // At the right edge the box spans 7.1 to 8.1 around the limit of 7.70.
    const Case cases[] = {
        {"straight ahead", Bounds({0, 0, 10}, {1, 1, 1}), true},
        {"behind", Bounds({0, 0, -10}, {1, 1, 1}), false},
        {"around the camera", Bounds({0, 0, 0}, {2, 2, 2}), true},
        {"straddles the near plane", Bounds({0, 0, 0.3f}, {0.2f, 0.2f, 0.6f}), true},
        {"between camera and near plane", Bounds({0, 0, 0.2f}, {0.1f, 0.1f, 0.1f}), false},
        {"beyond far", Bounds({0, 0, 110}, {1, 1, 1}), false},
        {"straddles far", Bounds({0, 0, 100}, {1, 1, 1}), true},
        {"far left", Bounds({-30, 0, 10}, {1, 1, 1}), false},
        {"just inside right edge", Bounds({7.6f, 0, 10}, {1, 1, 1}), true},
        {"above", Bounds({0, 40, 10}, {1, 1, 1}), false},
        {"a flat plane under the camera", Bounds({0, -1, 50}, {200, 0, 200}), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.visible) << c.what;
}

TEST(GeometryUtility, PlanesPointInwards) {
    auto planes = GeometryUtility::CalculateFrustumPlanes(Camera());
    for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint({0, 0, 10}), 0.0f);
    // Order: left, right, bottom, top, near, far.
    EXPECT_GT(planes[0].normal.x, 0.5f);
    EXPECT_LT(planes[1].normal.x, -0.5f);
    EXPECT_GT(planes[2].normal.y, 0.5f);
    EXPECT_LT(planes[3].normal.y, -0.5f);
    EXPECT_NEAR(planes[4].normal.z, 1.0f, 1e-4f);
    // A point on a plane measures zero, which pins the near and far planes to the clip distances
    // 0.5 and 100.
    EXPECT_NEAR(planes[4].GetDistanceToPoint({0, 0, 0.5f}), 0.0f, 1e-3f);
    EXPECT_NEAR(planes[5].GetDistanceToPoint({0, 0, 100}), 0.0f, 1e-2f);
}

TEST(GeometryUtility, TransformBoundsEnclosesTheTurnedBox) {
    // A 45° turn about y widens a unit cube's box to √2 in x and z.
    Matrix4x4 m = glm::translate(Matrix4x4(1.0f), Vector3(10, 0, 0)) *
                  glm::rotate(Matrix4x4(1.0f), glm::radians(45.0f), Vector3(0, 1, 0));
    // The turn applies before the move, so the centre ends at x = 10. Each half size in x and z
    // becomes 0.5 * cos 45° + 0.5 * sin 45° = 0.707.
    Bounds t = GeometryUtility::TransformBounds(Bounds({0, 0, 0}, {1, 1, 1}), m);
    EXPECT_NEAR(t.center.x, 10.0f, 1e-5f);
    EXPECT_NEAR(t.Size().x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(t.Size().y, 1.0f, 1e-5f);
    EXPECT_NEAR(t.Size().z, std::sqrt(2.0f), 1e-5f);
    // Scale and a mirror keep the box tight and its size positive.
    Matrix4x4 s = glm::scale(Matrix4x4(1.0f), Vector3(-2, 3, 1));
    // The mirror takes the centre from 1 to -2, while the size is scaled by the absolute values 2,
    // 3 and 1.
    Bounds u = GeometryUtility::TransformBounds(Bounds({1, 0, 0}, {1, 1, 1}), s);
    EXPECT_NEAR(u.center.x, -2.0f, 1e-5f);
    EXPECT_EQ(u.Size(), Vector3(2, 3, 1));
}

// Holds the mesh whose raw pointer goes into each draw item, so the items are good only while the
// scene lives.
struct Scene {
    std::shared_ptr<Mesh> box = MeshBuilder::Box();
    std::vector<std::shared_ptr<Material>> mats{Material::Create("Lit")};
    std::vector<DrawItem> items;

    // The returned reference points into the vector and the next Add may leave it dangling, so
    // change an item before adding another.
    DrawItem& Add(const Vector3& pos, int layer = 0) {
        DrawItem d;
        d.mesh = box.get();
        d.materials = mats;
        d.localToWorld = glm::translate(Matrix4x4(1.0f), pos);
        d.worldBounds = GeometryUtility::TransformBounds(box->bounds(), d.localToWorld);
        d.layer = layer;
        items.push_back(d);
        return items.back();
    }
};

TEST(NullRenderer, CullsLikeTheFrustumAndCountsDraws) {
    Scene s;
    s.Add({0, 0, 10});
    s.Add({0, 0, -10});    // behind
    s.Add({2, 0, 20}, 5);  // masked layer
    s.Add({-2, 1, 30});
    DrawItem& noMaterial = s.Add({0, 0, 12});
    noMaterial.materials = {};
    s.Add({0, 20, -5});  // behind and above the camera, towards the sun

    CameraView cam = Camera();
    // A cleared bit hides the layer of that number, here layer 5.
    cam.cullingMask = ~(1u << 5);
    NullRenderer r;
    std::vector<uint8_t> visible;
    RenderStats stats = r.Render(cam, RenderEnvironment{}, s.items, &visible);
    // One flag per item, in the order given. The item without a material counts as culled although
    // its box is in view, so visible and culled add up to all six.
    EXPECT_EQ(visible, (std::vector<uint8_t>{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(stats.visible, 2);
    EXPECT_EQ(stats.culled, 4);
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.triangles, 24);
    EXPECT_EQ(stats.shadowCasterDraws, 0);  // shadows are off by default

    RenderEnvironment withShadows;
    withShadows.shadows = ShadowQuality::Low;
    withShadows.shadowDistance = 50.0f;
    // The three casters are the two visible boxes and the last one; the box without a material
    // casts nothing either.
    stats = r.Render(cam, withShadows, s.items, &visible);
    // The box up towards the sun throws its shadow into view though the camera cannot see it; the
    // one on the ground behind the camera shades nothing in view, and the masked one casts nothing.
    EXPECT_EQ(stats.shadowCasterDraws, 3);
}

TEST(NullRenderer, SubMeshesWithoutMaterialAreNotDrawn) {
    MeshBuilder b;
    b.AddBox({0, 0, 0}, {1, 1, 1});
    b.BeginSubMesh();
    b.AddBox({0, 2, 0}, {1, 1, 1});
    b.BeginSubMesh();
    b.AddBox({0, 4, 0}, {1, 1, 1});
    auto mesh = b.Build();
    // The builder opens the first submesh by itself, so two BeginSubMesh calls make three.
    ASSERT_EQ(mesh->subMeshCount(), 3);
    std::vector<std::shared_ptr<Material>> two{Material::Create("Lit"), Material::Create("Unlit")};
    DrawItem d;
    d.mesh = mesh.get();
    d.materials = two;
    d.localToWorld = glm::translate(Matrix4x4(1.0f), Vector3(0, 0, 10));
    d.worldBounds = GeometryUtility::TransformBounds(mesh->bounds(), d.localToWorld);
    NullRenderer r;
    RenderStats stats = r.Render(Camera(), RenderEnvironment{}, std::span<const DrawItem>(&d, 1));
    // Two materials for three submeshes leave one box undrawn, so 2 * 12 triangles remain.
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.triangles, 24);
}

}  // namespace
}  // namespace engine

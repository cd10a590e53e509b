// Scenery combined when its scene starts: one batch per look, the same triangles where they stood,
// and fewer draw calls for the same picture.
#include "engine/render/StaticBatching.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

using namespace engine;

namespace {

// Each call makes a separate material, even for the same name. Pieces meant to merge must
// therefore share one pointer.
std::shared_ptr<Material> MakeMaterial(const char* name) {
    return std::make_shared<Material>(Shader::Find("Lit"), name);
}

// The position is relative to `parent`, and the mesh is shared between pieces rather than copied.
MeshRenderer& Piece(Transform& parent, const char* name, const Vector3& position, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material) {
    GameObject& object = GameObject::Create(name, &parent);
    object.transform().SetLocalPosition(position);
    return MeshRenderer::Attach(object, std::move(mesh), std::move(material));
}

int EnabledRenderers() {
    return static_cast<int>(Renderer::Enabled().size());
}

}  // namespace

TEST(StaticBatchingTest, PiecesOfOneLookBecomeOneBatchAndTheOthersStay) {
    Engine engine;
    auto& render = engine.AddSystem<RenderSystem>();
    GameObject& camera = GameObject::Create("Camera");
    camera.AddComponent<Camera>();
    camera.transform().SetPosition({0.0f, 5.0f, -30.0f});
    GameObject& root = GameObject::Create("Scenery");
    // The large offset exposes any mix-up of local and world space. The rocks subtract it again:
    // rock i stands at world x = 100 + 2i - 108, from -8 to 6, in front of the camera.
    root.transform().SetPosition({100.0f, 0.0f, 0.0f});
    auto& batching = root.AddComponent<StaticBatching>();
    auto box = MeshBuilder::Box(Vector3(1.0f));
    auto stone = MakeMaterial("stone"), wood = MakeMaterial("wood");
    for (int i = 0; i < 8; ++i) Piece(root.transform(), "rock", {i * 2.0f - 108.0f, 0, 0}, box, stone);
    Piece(root.transform(), "post", {-100.0f, 0, 3}, box, wood);  // alone in its look: left as it is
    auto& tinted = Piece(root.transform(), "tinted", {-100.0f, 0, 6}, box, stone);
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color(1, 0, 0));
    tinted.SetPropertyBlock(block);  // its own colour: never merged
    auto& shadowless = Piece(root.transform(), "shadowless", {-100.0f, 0, 9}, box, stone);
    // Differs from the rocks in this flag alone, so shadow casting has to count as part of the
    // look.
    shadowless.castShadows = false;
    auto& hidden = Piece(root.transform(), "hidden", {-100.0f, 0, 12}, box, stone);
    hidden.gameObject().SetActive(false);
    // Elsewhere in the scene: not under the component.
    Piece(camera.transform(), "elsewhere", {0, 0, 5}, box, stone);

    // Rendered before the first Step, while Start has not yet run, to get the draw count of the
    // separate pieces.
    render.Render();
    const int drawsBefore = render.lastStats().drawCalls;
    const Bounds rocksBefore = [&] {
        Bounds b = root.transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()->bounds();
        for (int i = 1; i < 8; ++i)
            b.Encapsulate(root.transform().GetChild(i)->gameObject().GetComponent<MeshRenderer>()->bounds());
        return b;
    }();
    // Eight rocks, the post, the tinted and the shadowless piece and the one under the camera make
    // 12. The hidden one is inactive and does not count.
    EXPECT_EQ(EnabledRenderers(), 12);

    engine.Step();  // Start combines
    EXPECT_EQ(batching.batchCount(), 1);
    EXPECT_EQ(batching.combinedRenderers(), 8);
    // Eight renderers are switched off and the batch adds one, which leaves 5.
    EXPECT_EQ(EnabledRenderers(), 12 - 8 + 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(root.transform().GetChild(i)->gameObject().GetComponent<MeshRenderer>()->enabled());
    // The batch is a new child of the root, so it is found by name among the children. The rocks
    // keep indices 0 to 7.
    GameObject* batch = nullptr;
    for (int i = 0; i < root.transform().childCount(); ++i)
        if (root.transform().GetChild(i)->gameObject().name() == "Static Batch")
            batch = &root.transform().GetChild(i)->gameObject();
    ASSERT_NE(batch, nullptr);
    const auto* renderer = batch->GetComponent<MeshRenderer>();
    // Compares pointers: the batch uses the very material of its pieces, not a copy.
    EXPECT_EQ(renderer->sharedMaterial(), stone);
    EXPECT_EQ(renderer->renderMesh()->triangleCount(), 8 * box->triangleCount());
    const Bounds after = renderer->bounds();
    EXPECT_NEAR(glm::distance(after.center, rocksBefore.center), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(after.Size(), rocksBefore.Size()), 0.0f, 1e-4f);

    render.Render();
    // Eight draws become one, a saving of seven.
    EXPECT_EQ(render.lastStats().drawCalls, drawsBefore - 7);

    // A second pass finds nothing more to combine.
    batching.Combine();
    EXPECT_EQ(batching.batchCount(), 1);
}

TEST(StaticBatchingTest, TurnedScaledAndMirroredPiecesKeepTheirFacesWhereTheyWere) {
    Engine engine;
    GameObject& root = GameObject::Create("Scenery");
    root.transform().SetPosition({3.0f, 0.0f, 0.0f});
    // With the root both moved and turned, the batch's local space differs from world space, so
    // vertices baked in the wrong space would miss their old places.
    root.transform().SetRotation(Quaternion(glm::radians(Vector3(0.0f, 30.0f, 0.0f))));
    // One triangle facing +y; one copy turned and scaled, one mirrored along x.
    auto mesh = std::make_shared<Mesh>("tri");
    // The order gives the upward face: the edges (0,0,1) and (1,0,0) have the cross product
    // (0,1,0).
    mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    mesh->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    mesh->RecalculateBounds();
    auto material = MakeMaterial("m");
    auto& a = Piece(root.transform(), "a", {1, 2, 3}, mesh, material);
    a.transform().SetLocalRotation(Quaternion(glm::radians(Vector3(0.0f, 0.0f, 90.0f))));
    a.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    auto& b = Piece(root.transform(), "b", {-1, 0, 0}, mesh, material);
    // A negative scale on one axis reverses the winding: the edges become (0,0,1) and (-1,0,0),
    // whose cross product points to -y, while the normal still points to +y.
    b.transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    // Returns the first corner in world space and the facing that follows from the winding. Stored
    // normals are not used, so the two can be checked against each other. `first` is a position in
    // the index list, not a triangle number.
    auto faceOf = [](const Transform& t, const Mesh& m, int first) {
        Vector3 p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = t.TransformPoint(m.vertices()[m.indices()[static_cast<std::size_t>(first + k)]]);
        return std::pair{p[0], glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]))};
    };
    const auto [aCorner, aFace] = faceOf(a.transform(), *mesh, 0);
    // Only the corner is kept for b. Its facing computed from the raw winding is reversed by the
    // mirroring, so the direction of its normal serves as the reference.
    const Vector3 bCorner = faceOf(b.transform(), *mesh, 0).first;
    const Vector3 bNormal = glm::normalize(b.transform().TransformDirection({0, 1, 0}));

    auto& batching = root.AddComponent<StaticBatching>();
    // Called directly, so this test needs no frame and does not depend on Start.
    batching.Combine();
    ASSERT_EQ(batching.batchCount(), 1);
    GameObject* batch = nullptr;
    for (int i = 0; i < root.transform().childCount(); ++i)
        if (root.transform().GetChild(i)->gameObject().name() == "Static Batch")
            batch = &root.transform().GetChild(i)->gameObject();
    ASSERT_NE(batch, nullptr);
    const Mesh& combined = *batch->GetComponent<MeshRenderer>()->renderMesh();
    ASSERT_EQ(combined.triangleCount(), 2);
    const auto [aCorner2, aFace2] = faceOf(batch->transform(), combined, 0);
    // The pieces are joined in child order: a fills indices 0 to 2 and b starts at 3. Its first
    // corner has to stay first, so a winding correction may swap only the other two.
    const auto [bCorner2, bFace2] = faceOf(batch->transform(), combined, 3);
    // Vertex 3 is the first of b, since a contributes three vertices.
    const Vector3 bNormal2 = glm::normalize(batch->transform().TransformDirection(combined.normals()[3]));
    EXPECT_NEAR(glm::distance(aCorner2, aCorner), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(aFace2, aFace), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(bCorner2, bCorner), 0.0f, 1e-4f);
    // The mirrored copy's winding follows its normal, as it did before the merge.
    EXPECT_GT(glm::dot(bFace2, bNormal2), 0.99f);
    EXPECT_NEAR(glm::distance(bNormal2, bNormal), 0.0f, 1e-4f);
}

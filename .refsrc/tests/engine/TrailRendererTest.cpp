// Trail renderers in the engine's frame, headless: where points are laid, how they fade and
// vanish, and that a trail handed to another parent keeps fading where it lies.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

struct TrailRendererTest : ::testing::Test {
    Engine engine;  // 1/60 s per frame

    TrailRenderer& Trail(Transform* parent = nullptr) {
        GameObject& o = GameObject::Create("Trail", parent);
        auto& t = o.AddComponent<TrailRenderer>();
        t.SetSharedMaterial(TrailRenderer::CreateDefaultMaterial());
        return t;
    }
    // Moves `t` along +x by `step` per frame for `frames` frames.
    void Drive(Transform& t, float step, int frames) {
        for (int i = 0; i < frames; ++i) {
            t.SetPosition(t.position() + Vector3(step, 0, 0));
            engine.StepFrames(1);
        }
    }
};

TEST_F(TrailRendererTest, PointsAreLaidAtLeastMinVertexDistanceApart) {
    TrailRenderer& trail = Trail();
    trail.minVertexDistance = 0.19f;
    trail.time = 10.0f;
    engine.StepFrames(1);
    ASSERT_EQ(trail.positionCount(), 1) << "a trail starts where the object is";
    EXPECT_EQ(trail.GetPosition(0), Vector3(0.0f));

    Drive(trail.transform(), 0.05f, 40);  // 2 m
    // 0.05 m per frame: a point every fourth frame, so every 0.2 m (and the first at 0).
    EXPECT_EQ(trail.positionCount(), 11);
    for (int i = 1; i < trail.positionCount(); ++i)
        EXPECT_NEAR(glm::distance(trail.GetPosition(i), trail.GetPosition(i - 1)), 0.2f, 1e-4f);

    // Standing still adds nothing.
    engine.StepFrames(10);
    EXPECT_EQ(trail.positionCount(), 11);

    // Fast moves add one point per frame, however far.
    Drive(trail.transform(), 3.0f, 3);
    EXPECT_EQ(trail.positionCount(), 14);
}

TEST_F(TrailRendererTest, PointsFadeByAgeAndVanishAfterTime) {
    TrailRenderer& trail = Trail();
    trail.time = 1.0f;
    trail.minVertexDistance = 0.1f;
    trail.colorGradient = Gradient({{Color::White(), 0}, {Color::White(), 1}}, {{1, 0}, {0, 1}});
    trail.widthCurve = AnimationCurve::Linear(0, 1, 1, 0);
    trail.widthMultiplier = 0.4f;
    engine.StepFrames(1);               // a point born in frame 1
    Drive(trail.transform(), 0.5f, 1);  // frame 2
    engine.StepFrames(19);
    Drive(trail.transform(), 0.5f, 1);  // frame 22
    ASSERT_EQ(trail.positionCount(), 3);
    trail.emitting = false;

    engine.StepFrames(9);  // frame 31: the first point is half a second old
    EXPECT_EQ(trail.positionCount(), 3);
    float age = trail.NormalizedAge(0);
    EXPECT_NEAR(age, 0.5f, 0.02f);
    EXPECT_NEAR(trail.colorGradient.Evaluate(age).a, 1.0f - age, 1e-4f);
    EXPECT_NEAR(trail.WidthAt(age), 0.4f * (1.0f - age), 1e-4f);
    EXPECT_LT(trail.NormalizedAge(2), trail.NormalizedAge(0)) << "newer points are younger";

    // The older points go first, then the last one.
    engine.StepFrames(40);  // frame 71
    EXPECT_EQ(trail.positionCount(), 1);
    engine.StepFrames(15);  // frame 86
    EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(TrailRendererTest, ReparentedTrailKeepsItsPointsInTheWorld) {
    GameObject& wheel = GameObject::Create("Wheel");
    GameObject& holder = GameObject::Create("TrailsHolder");
    holder.transform().SetPosition({50, 0, 0});
    TrailRenderer& trail = Trail(&wheel.transform());
    trail.time = 1.0f;
    trail.minVertexDistance = 0.1f;
    trail.transform().SetLocalPosition({0, 0.05f, 0});
    engine.StepFrames(1);
    Drive(wheel.transform(), 0.25f, 8);  // 2 m with the wheel
    int laid = trail.positionCount();
    ASSERT_EQ(laid, 9);
    Vector3 lastPoint = trail.GetPosition(laid - 1);
    EXPECT_NEAR(lastPoint.x, 2.0f, 1e-4f);
    EXPECT_NEAR(lastPoint.y, 0.05f, 1e-5f);

    // Handed back: it stays where it was let go and keeps fading while the wheel drives on.
    trail.transform().SetParent(&holder.transform(), true);
    EXPECT_EQ(trail.transform().position(), lastPoint);
    Drive(wheel.transform(), 0.25f, 8);
    EXPECT_EQ(trail.positionCount(), laid) << "nothing follows the wheel any more";
    EXPECT_EQ(trail.GetPosition(laid - 1), lastPoint);
    engine.StepSeconds(1.0f);
    EXPECT_LE(trail.positionCount(), 1) << "the old points have faded";

    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(TrailRendererTest, NotEmittingAddsNoPointsAndPauseFreezesAges) {
    TrailRenderer& trail = Trail();
    trail.emitting = false;
    Drive(trail.transform(), 0.5f, 5);
    EXPECT_EQ(trail.positionCount(), 0);

    trail.emitting = true;
    trail.time = 0.5f;
    Drive(trail.transform(), 0.5f, 3);
    ASSERT_EQ(trail.positionCount(), 3);
    Time::SetTimeScale(0.0f);
    engine.StepSeconds(2.0f);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(trail.positionCount(), 3);
}

TEST_F(TrailRendererTest, FlatRibbonLiesOnTheGroundWithItsWidthAndFollowsTheHead) {
    TrailRenderer& trail = Trail();
    trail.alignment = TrailAlignment::Flat;
    trail.time = 5.0f;
    trail.minVertexDistance = 1.0f;
    trail.widthMultiplier = 0.3f;
    engine.StepFrames(1);
    Drive(trail.transform(), 1.0f, 3);
    trail.transform().SetPosition({3.5f, 0, 0});  // between points: the head is drawn too
    trail.PrepareDraw(nullptr, true);
    const Mesh& mesh = *trail.renderMesh();
    ASSERT_EQ(mesh.vertexCount(), 2 * 5);
    EXPECT_EQ(mesh.triangleCount(), 2 * 4);
    for (const Vector3& v : mesh.vertices()) EXPECT_NEAR(v.y, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(mesh.vertices()[0], mesh.vertices()[1]), 0.3f, 1e-4f);
    EXPECT_NEAR(mesh.vertices()[9].x, 3.5f, 1e-5f);
    // Seen from above: the triangles' front faces point up.
    const auto& idx = mesh.indices();
    for (size_t t = 0; t < idx.size(); t += 3) {
        Vector3 n = glm::cross(mesh.vertices()[idx[t + 1]] - mesh.vertices()[idx[t]],
                               mesh.vertices()[idx[t + 2]] - mesh.vertices()[idx[t]]);
        EXPECT_GT(n.y, 0.0f);
    }
    EXPECT_TRUE(mesh.bounds().Contains({1.5f, 0.1f, 0.1f}));

    // Drawn again shorter, the ribbon has only its own triangles, none left over from before.
    trail.Clear();
    engine.StepFrames(1);
    Drive(trail.transform(), 1.0f, 1);
    trail.PrepareDraw(nullptr, true);
    ASSERT_EQ(mesh.vertexCount(), 2 * 2);
    EXPECT_EQ(mesh.triangleCount(), 2);
    std::string error;
    EXPECT_TRUE(mesh.IsValid(&error)) << error;

    // A single point draws nothing.
    trail.Clear();
    engine.StepFrames(1);
    trail.emitting = false;
    trail.PrepareDraw(nullptr, true);
    EXPECT_EQ(trail.renderMesh()->vertexCount(), 0);
}

TEST_F(TrailRendererTest, InstantiatedCopyStartsWithoutPoints) {
    TrailRenderer& trail = Trail();
    trail.time = 2.5f;
    engine.StepFrames(1);
    Drive(trail.transform(), 1.0f, 2);
    GameObject& copy = engine.Instantiate(trail.gameObject());
    auto* clone = copy.GetComponent<TrailRenderer>();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->positionCount(), 0);
    EXPECT_FLOAT_EQ(clone->time, 2.5f);
    EXPECT_NE(clone->renderMesh(), trail.renderMesh());
}

}  // namespace
}  // namespace engine

// Particle systems in the engine's frame, headless: what is emitted, how long it lives, what Stop
// and Clear do, emission by time and by distance, and that the draw data follows.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Drives particle systems through a real Engine without a screen and checks counts, positions,
// velocities, bounds and mesh data. A test gets its system from System(), sets the fields it is
// about, then calls Emit directly or Play and steps the engine. Emit adds particles at once, so
// they can be read before a frame has run, while ageing, motion and emission by rate need engine
// steps. The tests on quads and streaks call PrepareDraw by hand with a camera's view, because a
// headless frame leaves the mesh with bounds and no vertices.
struct ParticleSystemTest : ::testing::Test {
    Engine engine;  // 1/60 s per frame

    // The rate over time is zeroed so that a test which steps the engine counts just the particles
    // it asked for; the rate tests set it again. Every system gets the same seed, which the test
    // comparing two systems relies on.
    ParticleSystem& System(const char* name = "Smoke", const Vector3& at = Vector3(0.0f)) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.randomSeed = 7;
        ps.rateOverTime = 0.0f;
        ps.SetSharedMaterial(ParticleSystem::CreateDefaultMaterial());
        return ps;
    }
};

TEST_F(ParticleSystemTest, EmitMakesParticlesAtTheSystemOrWhereTheParamsSay) {
    ParticleSystem& ps = System("Smoke", {3, 0, 5});
    ps.shape = ParticleShape::Point;
    ps.startSpeed = 2.0f;
    ps.startLifetime = 1.5f;
    ps.startSize = FloatRange(0.5f, 0.8f);
    ps.Emit(4);
    ASSERT_EQ(ps.particleCount(), 4);
    for (const auto& p : ps.particles()) {
        EXPECT_EQ(p.position, Vector3(3, 0, 5));
        EXPECT_NEAR(p.velocity.z, 2.0f, 1e-5f);  // along the system's forward
        EXPECT_FLOAT_EQ(p.remainingLifetime, 1.5f);
        EXPECT_GE(p.startSize, 0.5f);
        EXPECT_LE(p.startSize, 0.8f);
    }

    // The system's rotation turns the direction; explicit params replace what they name.
    ps.transform().SetRotation(Quat::Euler(0, 90, 0));
    // Fields left unset here fall back to the system's own values: the speed below still comes
    // from startSpeed, while position, colour and lifetime come from the params.
    ParticleSystem::EmitParams params;
    params.position = Vector3(-1, 2, 0);
    params.startColor = Color(1, 0, 0, 0.5f);
    params.startLifetime = 0.25f;
    ps.Emit(params, 2);
    ASSERT_EQ(ps.particleCount(), 6);
    const auto& last = ps.particles().back();
    EXPECT_EQ(last.position, Vector3(-1, 2, 0));
    EXPECT_EQ(last.startColor, Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(last.startLifetime, 0.25f);
    // A yaw of 90 degrees turns forward from +z to +x, so the start speed of 2 now shows up in x.
    // The explicit position above is used as given and is not turned with the system.
    EXPECT_NEAR(last.velocity.x, 2.0f, 1e-5f);

    // A given velocity replaces both the direction and the start speed. The list is asked for
    // back() again after this Emit, since the earlier reference points at an older particle.
    params.velocity = Vector3(0, 4, 0);
    ps.Emit(params, 1);
    EXPECT_EQ(ps.particles().back().velocity, Vector3(0, 4, 0));
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleSystem& ps = System();
    ps.maxParticles = 5;
    ps.Emit(3);
    // Seven are asked for in all but only two of these four fit: 3 + 2 = 5. The surplus is dropped
    // without an error and the older particles stay.
    ps.Emit(4);
    EXPECT_EQ(ps.particleCount(), 5);
}

TEST_F(ParticleSystemTest, ParticlesLiveTheirLifetimeAndMoveWithGravityAndDrag) {
    ParticleSystem& ps = System();
    ps.shape = ParticleShape::Point;
    ps.startSpeed = 0.0f;
    ps.startLifetime = 0.5f;
    ps.gravityModifier = 1.0f;
    ps.Emit(3);
    engine.StepFrames(29);  // 0.483 s
    ASSERT_EQ(ps.particleCount(), 3);
    // Falling from rest under 9.81 m/s² for ~0.48 s (semi-implicit steps fall a bit further).
    float t = 29.0f / 60.0f;
    // Worked through for 29 steps: the exact fall is 0.5 × 9.81 × 0.483² = 1.146 m, the stepped
    // one 9.81 / 3600 × (29 × 30 / 2) = 1.185 m. The gap of 0.04 m is why the tolerance is as wide
    // as 0.06.
    EXPECT_NEAR(ps.particles()[0].position.y, -0.5f * 9.81f * t * t, 0.06f);
    engine.StepFrames(2);  // past 0.5 s
    EXPECT_EQ(ps.particleCount(), 0);

    // The lifetime is not set for this second system, so the count after one second relies on the
    // default being longer than that.
    ParticleSystem& slow = System("Slow");
    slow.shape = ParticleShape::Point;
    slow.startSpeed = 10.0f;
    slow.drag = 1.0f;
    slow.Emit(1);
    engine.StepSeconds(1.0f);
    ASSERT_EQ(slow.particleCount(), 1);
    float speed = glm::length(slow.particles()[0].velocity);
    EXPECT_LT(speed, 4.0f);  // about e^-1 of 10
    EXPECT_GT(speed, 3.0f);
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsThatManyPerSecond) {
    ParticleSystem& ps = System();
    ps.rateOverTime = 30.0f;
    // Longer than the two seconds stepped, so no particle dies and the live count equals the
    // number emitted.
    ps.startLifetime = 10.0f;
    ps.Play();
    engine.StepSeconds(1.0f);
    // One particle of slack allows for the last one falling just before or just after the final
    // frame.
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    engine.StepSeconds(1.0f);
    EXPECT_NEAR(ps.particleCount(), 60, 1);
}

TEST_F(ParticleSystemTest, RateOverDistanceFollowsTheWayTheSystemMoved) {
    ParticleSystem& ps = System();
    ps.rateOverDistance = 4.0f;
    ps.startLifetime = 10.0f;
    ps.startSpeed = 0.0f;
    ps.shape = ParticleShape::Point;
    ps.Play();
    // Two frames at rest show that distance alone drives this rate, as time passes here without
    // any emission.
    engine.StepFrames(2);
    EXPECT_EQ(ps.particleCount(), 0) << "standing still emits nothing";
    for (int i = 1; i <= 10; ++i) {
        // Half a metre per frame at 4 per metre makes two particles a frame, spaced 0.25 m apart.
        // With a point shape and no start speed they stay at the x where they were born, so the
        // positions checked below are the emission points.
        ps.transform().SetPosition({0.5f * i, 0, 0});
        engine.StepFrames(1);
    }
    EXPECT_NEAR(ps.particleCount(), 20, 1);  // 5 m × 4 per metre
    // Spread along the way, not bunched at the frames' positions.
    float minX = 100, maxX = -100;
    for (const auto& p : ps.particles()) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    // The first move ends at x = 0.5, so emission at the frames' end positions would never give a
    // smaller x. At the far end, 0.25 m spacing up to 5 m puts the last particle beyond 4.7.
    EXPECT_LT(minX, 0.5f);
    EXPECT_GT(maxX, 4.7f);

    // A jump while switched off (a pooled system moved elsewhere) does not burst on return.
    ps.gameObject().SetActive(false);
    // From x = 5 this is a jump of 95 m, which would be 380 particles if it counted as distance
    // travelled.
    ps.transform().SetPosition({100, 0, 0});
    ps.gameObject().SetActive(true);
    // Counted after the system is back on, so the comparison covers only what the next frame adds,
    // whatever switching off did to the live ones.
    int before = ps.particleCount();
    engine.StepFrames(1);
    EXPECT_EQ(ps.particleCount(), before);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsLiveParticlesDieOut) {
    ParticleSystem& ps = System();
    ps.rateOverTime = 60.0f;
    ps.startLifetime = 0.5f;
    ps.Play();
    // About 30 particles are emitted in this half second, and the oldest are only now reaching the
    // end of their 0.5 s, hence the loose lower limit.
    engine.StepSeconds(0.5f);
    ASSERT_GT(ps.particleCount(), 20);
    EXPECT_TRUE(ps.isEmitting());

    ps.Stop();
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying()) << "still playing while its particles live";
    int last = ps.particleCount();
    // Those born in the last quarter second before Stop are still alive here, about half of them;
    // the older ones are gone.
    engine.StepSeconds(0.25f);
    EXPECT_LT(ps.particleCount(), last);
    EXPECT_GT(ps.particleCount(), 0);
    // Now 0.55 s after Stop, longer than one lifetime, so even the particle emitted last has died.
    // Only then does isPlaying turn false.
    engine.StepSeconds(0.3f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());

    // Play again restarts emission; Stop(true) clears at once.
    ps.Play();
    engine.StepSeconds(0.2f);
    EXPECT_GT(ps.particleCount(), 0);
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());

    // Clear keeps a playing system playing.
    ps.Play();
    engine.StepSeconds(0.2f);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isEmitting());
}

TEST_F(ParticleSystemTest, OneShotSystemEmitsForItsDurationOnly) {
    ParticleSystem& ps = System();
    // Stopped before the settings change, so that Play begins a new run with this duration and
    // without looping.
    ps.Stop();
    ps.looping = false;
    ps.duration = 1.0f;
    ps.rateOverTime = 10.0f;
    ps.startLifetime = 2.5f;
    ps.Play();
    // Emission ends at 1 s with about 10 particles. The oldest is 2 s old here, short of its 2.5
    // s, so all of them are still counted.
    engine.StepSeconds(2.0f);
    EXPECT_NEAR(ps.particleCount(), 10, 1);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    // A particle born at the very end of the duration dies at 1 + 2.5 = 3.5 s, and this step
    // reaches 3.6 s.
    engine.StepSeconds(1.6f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, EmitWorksOnAStoppedSystemAndItsParticlesStillAge) {
    ParticleSystem& ps = System();
    ps.playOnAwake = false;
    ps.Stop();
    ps.startLifetime = 0.3f;
    ps.Emit(5);
    // Live particles alone do not make a system count as playing: after Stop a playing system
    // stays so until they die, but Emit does not start a stopped one.
    EXPECT_FALSE(ps.isPlaying());
    engine.StepSeconds(0.35f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, PausedTimeFreezesParticlesUnlessTheyUseUnscaledTime) {
    ParticleSystem& scaled = System("Scaled");
    ParticleSystem& unscaled = System("Unscaled");
    unscaled.useUnscaledTime = true;
    scaled.startLifetime = unscaled.startLifetime = 0.2f;
    scaled.Emit(1);
    unscaled.Emit(1);
    Time::SetTimeScale(0.0f);
    // With the time scale at 0 scaled time stands still, yet the frames still advance unscaled
    // time by 0.5 s, well past the 0.2 s lifetime.
    engine.StepSeconds(0.5f);
    // The scale is set through a static call and not on this fixture, so it is put back to keep
    // later steps at normal speed.
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(scaled.particleCount(), 1);
    EXPECT_EQ(unscaled.particleCount(), 0);
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheirCurvesOverLifetime) {
    ParticleSystem& ps = System();
    ps.startLifetime = 1.0f;
    ps.startSize = 2.0f;
    ps.startColor = Color(1, 0.5f, 0.2f, 1);
    ps.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 3);
    ps.colorOverLifetime = Gradient({{Color::White(), 0}, {Color::White(), 1}}, {{1, 0}, {0, 1}});
    ps.Emit(1);
    engine.StepSeconds(0.5f);
    ASSERT_EQ(ps.particleCount(), 1);
    const auto& p = ps.particles()[0];
    EXPECT_NEAR(p.NormalizedAge(), 0.5f, 0.02f);
    // Half way the curve from 1 to 3 gives 2, times the start size of 2. Size grows by 4 over the
    // lifetime, so being a whole frame off (about 0.067) would already fail.
    EXPECT_NEAR(ps.CurrentSize(p), 4.0f, 0.05f);
    Color c = ps.CurrentColor(p);
    // The gradient fades alpha from 1 to 0, so it is half gone here. Its colour keys are white,
    // which leaves the start colour's green at 0.5.
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
    EXPECT_NEAR(c.g, 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    ParticleSystem& a = System("A");
    ParticleSystem& b = System("B");
    // Each system must draw from its own random sequence. If both shared one, b's ten would
    // continue where a's ended and the exact comparison below would fail.
    for (ParticleSystem* ps : {&a, &b}) {
        ps->shape = ParticleShape::Cone;
        ps->startSpeed = FloatRange(1, 5);
        ps->Emit(10);
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
}

TEST_F(ParticleSystemTest, ShapesAimAroundTheSystemsForward) {
    ParticleSystem& ps = System();
    ps.startSpeed = 1.0f;
    ps.shapeRadius = 0.5f;
    ps.shape = ParticleShape::Cone;
    ps.shapeAngle = 30.0f;
    ps.Emit(200);
    for (const auto& p : ps.particles()) {
        // At a speed of 1 the z component is the cosine of the angle to forward, so a 30 degree
        // cone allows nothing below cos 30° = 0.866.
        EXPECT_GE(p.velocity.z, std::cos(glm::radians(30.0f)) - 1e-4f);
        EXPECT_LE(glm::length(Vector2(p.position.x, p.position.y)), 0.5f + 1e-4f);
    }
    // The cone's particles must go first, or the hemisphere check below would run over them as
    // well.
    ps.Clear();
    ps.shape = ParticleShape::Hemisphere;
    ps.Emit(200);
    for (const auto& p : ps.particles()) EXPECT_GE(p.velocity.z, 0.0f);
}

TEST_F(ParticleSystemTest, InstantiatedCopyTakesSettingsButNotParticles) {
    ParticleSystem& ps = System();
    ps.startLifetime = 3.0f;
    ps.Emit(4);
    GameObject& copy = engine.Instantiate(ps.gameObject());
    auto* clone = copy.GetComponent<ParticleSystem>();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->particleCount(), 0);
    // Assigning one number to the range field sets its minimum, which is what is compared here.
    EXPECT_FLOAT_EQ(clone->startLifetime.min, 3.0f);
    // Each system needs a mesh of its own, since its quads and bounds are written into it.
    EXPECT_NE(clone->renderMesh(), ps.renderMesh());
}

// Headless the render system culls the system by its particles' bounds without building quads;
// with a screen the quads face the camera and the far ones come first.
TEST_F(ParticleSystemTest, DrawDataHeadlessIsBoundsOnlyAndQuadsFaceTheCamera) {
    engine.AddSystem<RenderSystem>();
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();

    ParticleSystem& ps = System("Smoke", {0, 0, 10});
    ps.shape = ParticleShape::Point;
    ps.startSpeed = 0.0f;
    ps.startSize = 1.0f;
    ps.Emit(2);
    ParticleSystem::EmitParams behind;
    behind.position = Vector3(0, 0, -10);
    // This system stands at the origin and only its particle is behind the camera, so the culling
    // result comes from the particle bounds.
    ParticleSystem& offscreen = System("Behind");
    offscreen.Emit(behind, 1);
    engine.StepFrames(1);
    EXPECT_TRUE(ps.isVisible());
    EXPECT_FALSE(offscreen.isVisible());
    EXPECT_EQ(ps.renderMesh()->vertexCount(), 0);
    // A size of 1 reaches 0.5 to each side of the centre, so a point 0.4 off must be inside.
    EXPECT_TRUE(ps.renderMesh()->bounds().Contains({0.4f, 0.4f, 10.0f}));

    ParticleSystem::EmitParams far;
    far.position = Vector3(0, 0, 30);
    ps.Emit(far, 1);
    CameraView view = cam.GetComponent<Camera>()->View();
    // Called directly, with a view and with quads asked for, because the headless frame above
    // built none.
    ps.PrepareDraw(&view, true);
    const Mesh& mesh = *ps.renderMesh();
    // Three particles with four corners and two triangles each.
    ASSERT_EQ(mesh.vertexCount(), 12);
    EXPECT_EQ(mesh.triangleCount(), 6);
    // The particle at 30 m was emitted last but fills vertices 0 to 3, so the quads are sorted by
    // distance and not by age. Vertices 4 to 7 then belong to one of the two at 10 m.
    EXPECT_NEAR(mesh.vertices()[0].z, 30.0f, 1e-4f) << "farthest first";
    // The quad is square across the view: 1 m wide in x and y, flat in depth.
    EXPECT_NEAR(mesh.vertices()[6].x - mesh.vertices()[4].x, 1.0f, 1e-4f);
    EXPECT_NEAR(mesh.vertices()[5].y - mesh.vertices()[4].y, 1.0f, 1e-4f);
    EXPECT_NEAR(mesh.vertices()[5].z, mesh.vertices()[4].z, 1e-4f);
    // Clockwise towards the camera: the triangle's normal points back at it.
    Vector3 n = glm::cross(mesh.vertices()[5] - mesh.vertices()[4], mesh.vertices()[6] - mesh.vertices()[4]);
    // The edges are (0, 1, 0) and one with x = 1 and z = 0, whose cross product has z = -1. The
    // camera looks along +z, so that points back at it.
    EXPECT_LT(n.z, 0.0f);
    std::string error;
    EXPECT_TRUE(mesh.IsValid(&error)) << error;
}

// Rain: a streak trails back along the motion, its size wide and size + lengthScale × speed long,
// facing the camera across it; the culling box reaches over the whole streak.
TEST_F(ParticleSystemTest, StreaksTrailBackAlongTheMotionAndFaceTheCamera) {
    engine.AddSystem<RenderSystem>();
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    ParticleSystem& ps = System("Rain");
    ps.lengthScale = 0.05f;
    ps.startSize = 0.02f;
    ParticleSystem::EmitParams drop;
    drop.position = Vector3(0, 2, 10);
    drop.velocity = Vector3(0, -10, 0);
    ps.Emit(drop, 1);
    // The drop falls, so its trail reaches up by 0.05 × 10 = 0.5. Emit alone has to widen the box,
    // since no frame has run yet.
    EXPECT_TRUE(ps.renderMesh()->bounds().Contains({0.0f, 2.0f + 0.5f, 10.0f}));
    CameraView view = cam.GetComponent<Camera>()->View();
    ps.PrepareDraw(&view, true);
    const Mesh& mesh = *ps.renderMesh();
    ASSERT_EQ(mesh.vertexCount(), 4);
    const auto& v = mesh.vertices();
    // Taking the extremes over all four corners keeps the checks free of the order in which the
    // vertices are written.
    float lo = 1e9f, hi = -1e9f, left = 1e9f, right = -1e9f;
    for (const Vector3& p : v) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        EXPECT_NEAR(p.z, 10.0f, 1e-4f);  // flat across the view
    }
    EXPECT_NEAR(hi - lo, 0.02f + 0.5f, 1e-4f);
    EXPECT_NEAR(lo, 2.0f, 1e-4f) << "the head is where the drop is";
    EXPECT_NEAR(right - left, 0.02f, 1e-4f);
    Vector3 n = glm::cross(v[1] - v[0], v[2] - v[0]);
    // Either winding passes here; what matters is that the quad has an area and is not edge-on to
    // the view.
    EXPECT_GT(std::fabs(n.z), 0.0f);
    std::string error;
    EXPECT_TRUE(mesh.IsValid(&error)) << error;
}

// Emitting one particle at a time in different places (smoking wheels) keeps every particle and
// its quad inside the box the culling uses, before any frame refits it.
TEST_F(ParticleSystemTest, BoundsTakeInEachEmittedParticle) {
    ParticleSystem& ps = System();
    ps.startSpeed = 0.0f;
    ps.startSize = 2.0f;
    ParticleSystem::EmitParams at;
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(-4, 3, 20)}) {
        at.position = p;
        ps.Emit(at, 1);
        // A size of 2 reaches 1 to each side, so 0.99 tests the corner of the quad and not just
        // the particle's centre.
        EXPECT_TRUE(ps.renderMesh()->bounds().Contains(p + Vector3(0.99f, 0.99f, 0.0f))) << p.x;
    }
    // The first two places are asked for again after the last Emit: the box has to grow with each
    // call, not be replaced by the newest particle's.
    EXPECT_TRUE(ps.renderMesh()->bounds().Contains({0, 0, 0}));
    EXPECT_TRUE(ps.renderMesh()->bounds().Contains({10, 0, 0}));
    // The box must stay tight too: the furthest quad ends at x = 11.
    EXPECT_FALSE(ps.renderMesh()->bounds().Contains({30, 0, 0}));
}

}  // namespace
}  // namespace engine

// Smoke, sparks and skid marks drawn for real through the frame loop: a particle system rising
// from the ground, an additive one, a flat trail laid by an object driving an arc and a view-facing
// streak. Checks the PNG where the camera maths puts each of them. With KESTOVA_KEEP_SCREENSHOTS=1
// the picture stays in the test process's temporary directory (its path is printed at exit).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

using testing_support::Brightness;
using testing_support::LitColor;
using testing_support::RenderTest;

using RenderParticles = RenderTest;

TEST_F(RenderParticles, SmokeSparksAndSkidMarksShowWhereTheyAre) {
    renderer_.reset();
    Engine engine(EngineConfig{.headless = false});
    auto& input = engine.AddSystem<InputSystem>();
    auto& render = engine.AddSystem<RenderSystem>(window_.get());
    render.ConnectInput(input);

    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    Camera& camera = cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 6, -8});
    cam.transform().LookAt({0, 1, 8});
    GameObject& sun = GameObject::Create("Sun");
    sun.AddComponent<Light>();
    sun.transform().LookAt({0.4f, -1.0f, 0.6f});

    GameObject& ground = GameObject::Create("Ground");
    MeshRenderer::Attach(ground, MeshBuilder::Plane(200, 200, 2, 2), LitColor({0.62f, 0.62f, 0.6f}));

    // Grey smoke rising from a point on the left.
    GameObject& smokeObject = GameObject::Create("Smoke");
    smokeObject.transform().SetPosition({-3.5f, 0.3f, 8});
    smokeObject.transform().SetRotation(Quat::Euler(-90, 0, 0));  // forward points up
    auto& smoke = smokeObject.AddComponent<ParticleSystem>();
    smoke.SetSharedMaterial(ParticleSystem::CreateDefaultMaterial(BlendMode::AlphaBlend));
    smoke.randomSeed = 3;
    smoke.rateOverTime = 40.0f;
    smoke.startLifetime = FloatRange(1.5f, 2.0f);
    smoke.startSpeed = FloatRange(0.8f, 1.4f);
    smoke.startSize = FloatRange(0.9f, 1.4f);
    smoke.startRotation = FloatRange(0.0f, 360.0f);
    smoke.startColor = Color(0.92f, 0.92f, 0.95f, 0.8f);
    smoke.shape = ParticleShape::Cone;
    smoke.shapeAngle = 20.0f;
    smoke.shapeRadius = 0.3f;
    smoke.sizeOverLifetime = AnimationCurve::Linear(0, 0.6f, 1, 2.0f);
    smoke.colorOverLifetime = Gradient({{Color::White(), 0}, {Color::White(), 1}}, {{1, 0}, {0, 1}});

    // Orange sparks on the right, additive.
    GameObject& sparkObject = GameObject::Create("Sparks");
    sparkObject.transform().SetPosition({3.5f, 1.2f, 8});
    auto& sparks = sparkObject.AddComponent<ParticleSystem>();
    sparks.SetSharedMaterial(ParticleSystem::CreateDefaultMaterial(BlendMode::Additive));
    sparks.randomSeed = 5;
    sparks.rateOverTime = 0.0f;
    sparks.shape = ParticleShape::Sphere;
    sparks.shapeRadius = 0.8f;
    sparks.startSpeed = 0.2f;
    sparks.startSize = 0.35f;
    sparks.startLifetime = 5.0f;
    sparks.startColor = Color(1.0f, 0.45f, 0.05f, 0.5f);
    sparks.Emit(30);

    // A black skid mark laid flat by an object driving an arc in front of the camera.
    GameObject& wheel = GameObject::Create("Wheel");
    auto& skid = wheel.AddComponent<TrailRenderer>();
    auto skidMaterial = TrailRenderer::CreateDefaultMaterial(BlendMode::AlphaBlend);
    skidMaterial->SetMainColor(Color(0.05f, 0.05f, 0.05f, 0.9f));
    skid.SetSharedMaterial(skidMaterial);
    skid.alignment = TrailAlignment::Flat;
    skid.time = 30.0f;
    skid.widthMultiplier = 0.35f;
    skid.minVertexDistance = 0.1f;
    // A blue streak facing the camera, behind the skid.
    GameObject& streakObject = GameObject::Create("Streak");
    auto& streak = streakObject.AddComponent<TrailRenderer>();
    auto streakMaterial = TrailRenderer::CreateDefaultMaterial(BlendMode::AlphaBlend);
    streakMaterial->SetMainColor(Color(0.15f, 0.35f, 1.0f, 1.0f));
    streak.SetSharedMaterial(streakMaterial);
    streak.time = 30.0f;
    streak.widthMultiplier = 0.3f;
    streak.widthCurve = AnimationCurve::Linear(0, 1, 1, 0.3f);

    auto arc = [](float t) { return Vector3(-2.5f + 5.0f * t, 0.02f, 3.0f + 1.5f * std::sin(t * 3.14159f)); };
    const int frames = 60;
    for (int f = 0; f <= frames; ++f) {
        float t = static_cast<float>(f) / frames;
        wheel.transform().SetPosition(arc(t));
        streakObject.transform().SetPosition({-3.0f + 6.0f * t, 2.8f, 12.0f});
        engine.Step(1.0f / 60.0f);  // fixed frames: a window's real clock would vary the smoke
    }
    EXPECT_GT(smoke.particleCount(), 30);
    EXPECT_GT(skid.positionCount(), 40);
    EXPECT_TRUE(smoke.isVisible());
    EXPECT_TRUE(skid.isVisible());

    std::string path = (std::filesystem::temp_directory_path() / "kestova_particles_trails.png").string();
    std::string error;
    ASSERT_TRUE(render.SaveScreenshot(path, &error)) << error;
    auto png = Image::LoadPng(path, &error);
    const char* keep = std::getenv("KESTOVA_KEEP_SCREENSHOTS");
    if (!(keep && std::string(keep) == "1")) std::remove(path.c_str());
    ASSERT_TRUE(png.has_value()) << error;
    EXPECT_FALSE(png->IsUniform());

    auto at = [&](const Vector3& p) {
        Vector3 s = camera.WorldToScreenPoint(p);
        return png->At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    Color32 plain = at({0, 0, 20});
    // The skid mark darkens the ground along its whole arc.
    for (float t : {0.1f, 0.5f, 0.9f}) {
        Color32 mark = at(arc(t));
        EXPECT_LT(Brightness(mark), Brightness(plain) / 2) << "skid at t=" << t;
    }
    // Smoke is lighter than the ground just above where it starts.
    Color32 puff = at({-3.5f, 1.2f, 8});
    EXPECT_GT(Brightness(puff), Brightness(plain) + 30);
    // Sparks add orange: red well above blue.
    Color32 spark = at(sparks.particles()[0].position);
    EXPECT_GT(spark.r, spark.b + 60) << int(spark.r) << " " << int(spark.g) << " " << int(spark.b);
    // The streak is blue and faces the camera (visible at all from this height).
    Color32 blue = at({0.0f, 2.8f, 12.0f});
    EXPECT_TRUE(testing_support::Dominant(blue, 2))
        << int(blue.r) << " " << int(blue.g) << " " << int(blue.b);
}

// A white particle sheet straight ahead on black: how much of it shows by its distance from the
// camera. Right in front of the lens it is gone, so smoke after a spin does not blind the player;
// at the car's distance it is whole.
TEST_F(RenderParticles, ParticlesFadeOutNearTheCamera) {
    struct Case {
        float depth;
        int minBrightness, maxBrightness;  // r + g + b
    };
    const Case cases[] = {
        {0.8f, 0, 20},     // nearer than the fade's start: nothing
        {3.0f, 320, 445},  // half way through the fade
        {4.4f, 700, 765},  // nearly whole
        {9.0f, 750, 765},  // beyond the fade: whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        testing_support::TestScene scene;
        auto sheet = Material::Create("Particles");
        sheet->blendMode = BlendMode::AlphaBlend;
        sheet->SetMainColor(Color::White());
        scene.Add(MeshBuilder::Box({40.0f, 40.0f, 0.01f}), sheet, {0, 0, c.depth});
        CameraView cam = LookingAt({0, 0, 0}, {0, 0, 1});
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = Color::Black();
        RenderEnvironment env;
        renderer_->Render(cam, env, scene.Items());
        const int b = Brightness(Capture().At(Size().x / 2, Size().y / 2));
        EXPECT_GE(b, c.minBrightness);
        EXPECT_LE(b, c.maxBrightness);
    }
}

}  // namespace
}  // namespace engine

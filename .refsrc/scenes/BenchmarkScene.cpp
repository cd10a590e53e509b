/*
 * Builds a repeatable moving load for measuring: a lit, foggy road with scenery, and the
 * catalogue's cars circling along it with smoke behind them. Still pieces hang under one scenery
 * object so they can be batched, while cars stay outside it because they move. Cars advance in
 * Update and the camera reads the first car's position in LateUpdate, so it follows where that car
 * is in the same frame.
 */
#include "scenes/BenchmarkScene.h"

#include <cmath>
#include <string>

#include "car/definition/DataCarPreset.h"
#include "car/handling/WheelParticles.h"
#include "car/visual/CarVisual.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatching.h"
#include "road/weather/BenchmarkParticles.h"
#include "scenes/CarCatalog.h"

namespace kestova::scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// The road is centred on z = 0, so it runs from -300 to 300; the cruise, the dashes and the
// roadside all rely on that.
constexpr float kRoadLength = 600.0f;
constexpr float kLaneWidth = 3.6f;
constexpr const char* kParticles = "Configs/BenchmarkParticles";

// Tyre smoke behind a car, as much as the quality level asks for.
void Smoke(GameObject& car) {
    // A child of the car, so the emitter travels with it, 1.8 behind the car's origin and slightly
    // above the ground.
    GameObject& object = GameObject::Create("Smoke", &car.transform());
    object.transform().SetLocalPosition({0.0f, 0.3f, -1.8f});
    auto& ps = object.AddComponent<engine::ParticleSystem>();
    ps.SetSharedMaterial(engine::ParticleSystem::CreateDefaultMaterial(engine::BlendMode::AlphaBlend));
    ps.castShadows = false;
    ps.receiveShadows = false;
    ps.startColor = engine::ColorRange(Color(0.85f, 0.85f, 0.88f, 0.45f));
    ps.startSize = engine::FloatRange(0.8f, 1.6f);
    ps.startLifetime = engine::FloatRange(1.2f, 2.0f);
    ps.startSpeed = engine::FloatRange(0.5f, 1.5f);
    // Upper limit on live particles for one car; the total grows with the number of cars in the
    // catalogue.
    ps.maxParticles = 600;
    ps.drag = 0.6f;
    auto& amount = object.AddComponent<Orrindale::Kestova::BenchmarkParticles>();
    // Points at the particle system on the same object; the component adjusts it from the quality
    // asset loaded below.
    amount.Particles = &ps;
    amount.ParticlesQuality = engine::Resources::Load<WheelParticles>(kParticles);
}

// Makes a new material per call. Callers keep the result and share it between pieces of the same
// look, which is what lets batching merge them.
std::shared_ptr<engine::Material> Lit(const Color& color) {
    auto m = engine::Material::Create("Lit");
    m->SetMainColor(color);
    return m;
}

// Drives a car's look along the road at a steady speed, starting over at the far end.
class BenchmarkCruise : public engine::Component {
    ENGINE_COMPONENT(BenchmarkCruise)
public:
    float speed = 20.0f;  // metres per second
    float lane = 0.0f;    // x

    void Update() override {
        Vector3 p = transform().position();
        p.z += speed * engine::Time::deltaTime();
        // Subtracts the whole length instead of jumping to the start, so the overshoot survives:
        // 300.4 becomes -299.6. Cars at equal speed therefore keep their spacing across the wrap.
        if (p.z > kRoadLength * 0.5f) p.z -= kRoadLength;
        // Written back each frame, so lane decides x whatever moved the car.
        p.x = lane;
        transform().SetPosition(p);
    }
};

// The camera follows the pack from behind and above, swinging gently from side to side.
class BenchmarkCamera : public engine::Component {
    ENGINE_COMPONENT(BenchmarkCamera)
public:
    engine::Ref<GameObject> target;

    void LateUpdate() override {
        if (!target) return;
        const Vector3 car = target->transform().position();
        // Swings up to 6 to either side; at 0.4 radians per second a full swing takes about 15.7
        // seconds.
        const float swing = std::sin(static_cast<float>(engine::Time::time()) * 0.4f) * 6.0f;
        transform().SetPosition(car + Vector3(swing, 4.5f, -11.0f));
        // Aims ahead of the car, not at it, so the road and the cars in front fill the view.
        transform().LookAt(car + Vector3(0.0f, 1.0f, 12.0f));
    }
};

void BuildRoad(GameObject& scenery) {
    auto asphalt = Lit({0.16f, 0.16f, 0.18f});
    auto paint = Lit({0.92f, 0.92f, 0.86f});
    auto verge = Lit({0.36f, 0.46f, 0.30f});
    GameObject& road = GameObject::Create("Road", &scenery.transform());
    // Four lanes of 3.6 make the road 14.4 wide, with its edges at x = -7.2 and 7.2.
    engine::MeshRenderer::Attach(road, engine::MeshBuilder::Plane(4.0f * kLaneWidth, kRoadLength, 2, 60),
                                 asphalt);
    GameObject& land = GameObject::Create("Land", &scenery.transform());
    // Slightly below the road, so that the two overlapping planes do not flicker against each
    // other.
    land.transform().SetPosition({0.0f, -0.05f, 0.0f});
    engine::MeshRenderer::Attach(land, engine::MeshBuilder::Plane(400.0f, kRoadLength, 8, 30), verge);
    // Dashes between the lanes and a solid line at each edge: many small pieces of one look.
    auto dash = engine::MeshBuilder::Box({0.15f, 0.02f, 3.0f});
    // Lines at x = -3.6, 0 and 3.6 part the four lanes. A dash of 3 every 9 leaves gaps of 6,
    // which makes 67 dashes per line and 201 in all.
    for (int line = -1; line <= 1; ++line)
        for (float z = -kRoadLength * 0.5f; z < kRoadLength * 0.5f; z += 9.0f) {
            GameObject& d = GameObject::Create("Dash", &scenery.transform());
            // Raised a little so the paint does not fight with the asphalt for the same depth.
            d.transform().SetPosition({static_cast<float>(line) * kLaneWidth, 0.01f, z});
            engine::MeshRenderer::Attach(d, dash, paint);
        }
}

void BuildRoadside(GameObject& scenery) {
    auto post = engine::MeshBuilder::Cylinder(0.12f, 1.1f, 8);
    // A unit cube, so the scale given to a house is its size.
    auto block = engine::MeshBuilder::Box(Vector3(1.0f));
    auto postLook = Lit({0.85f, 0.85f, 0.80f});
    const Color walls[3] = {{0.62f, 0.55f, 0.48f}, {0.48f, 0.52f, 0.60f}, {0.70f, 0.66f, 0.58f}};
    std::shared_ptr<engine::Material> wallLooks[3] = {Lit(walls[0]), Lit(walls[1]), Lit(walls[2])};
    int n = 0;
    for (float z = -kRoadLength * 0.5f; z < kRoadLength * 0.5f; z += 12.0f) {
        for (float side : {-1.0f, 1.0f}) {
            GameObject& p = GameObject::Create("Post", &scenery.transform());
            // Posts stand at x = -8.2 and 8.2, 1 outside the road edge; y is half their height of
            // 1.1, which puts the foot on the ground.
            p.transform().SetPosition({side * (2.0f * kLaneWidth + 1.0f), 0.55f, z});
            engine::MeshRenderer::Attach(p, post, postLook);
            // Since n counts posts on both sides, every third one alternates sides: n = 0 is on
            // the left, n = 3 on the right, n = 6 on the left again.
            if (n % 3 == 0) {
                GameObject& house = GameObject::Create("House", &scenery.transform());
                // Varies the height without random numbers, so each run draws the same scene. The
                // result lies between 6 and 16: n = 3 gives 21 % 11 = 10, a height of 16.
                const float height = 6.0f + static_cast<float>((n * 7) % 11);
                house.transform().SetPosition(
                    {side * (2.0f * kLaneWidth + 14.0f + static_cast<float>(n % 5)), height * 0.5f, z});
                house.transform().SetLocalScale({8.0f, height, 9.0f});
                engine::MeshRenderer::Attach(house, block, wallLooks[n % 3]);
            }
            ++n;
        }
    }
}

}  // namespace

void BenchmarkScene::Build(engine::Scene&) {
    engine::RenderSettings& lighting = engine::RenderSettings::Current();
    // The settings are shared, so values left by another scene are cleared before the fog is set.
    lighting.Reset();
    lighting.fog = true;
    lighting.fogColor = {0.72f, 0.76f, 0.82f, 1.0f};
    lighting.fogStartDistance = 40.0f;
    lighting.fogEndDistance = 220.0f;

    GameObject& sun = GameObject::Create("Sun");
    auto& light = sun.AddComponent<engine::Light>();
    light.shadows = engine::LightShadows::Soft;
    sun.transform().LookAt({0.4f, -1.0f, 0.6f});

    GameObject& scenery = GameObject::Create("Scenery");
    BuildRoad(scenery);
    BuildRoadside(scenery);
    // Still scenery costs a draw call per look, not per piece.
    scenery.AddComponent<engine::StaticBatching>();

    // Every car of the game, two abreast, driving up the road.
    GameObject* leader = nullptr;
    int i = 0;
    for (const auto* preset : CarCatalog::All()) {
        GameObject& car = GameObject::Create("Car " + CarCatalog::FileName(*preset));
        // Even cars go to x = -1.8 and odd ones to 1.8, the middles of the two inner lanes. Car 5
        // gets x = 1.8 and row 2, so it starts at z = 20.
        const float lane = (i % 2 == 0 ? -0.5f : 0.5f) * kLaneWidth;
        const int row = i / 2;  // two abreast
        car.transform().SetPosition({lane, 0.0f, 10.0f * static_cast<float>(row)});
        CarVisual::Build(car, *preset);
        Smoke(car);
        auto& cruise = car.AddComponent<BenchmarkCruise>();
        cruise.lane = lane;
        // The same for all cars, which keeps the rows 10 apart.
        cruise.speed = 22.0f;
        // The first car is in the rearmost row, so the camera behind it has the other cars ahead
        // at the start.
        if (leader == nullptr) leader = &car;
        ++i;
    }

    GameObject& cameraObject = GameObject::Create("Benchmark Camera");
    cameraObject.AddComponent<engine::Camera>();
    auto& follow = cameraObject.AddComponent<BenchmarkCamera>();
    // Stays null if the catalogue is empty; the camera then keeps the fixed view set below.
    follow.target = leader;
    // The follow offsets without the swing, taken from the origin, for the time before the first
    // LateUpdate.
    cameraObject.transform().SetPosition({0.0f, 4.5f, -11.0f});
    cameraObject.transform().LookAt({0.0f, 1.0f, 12.0f});
}

}  // namespace kestova::scenes

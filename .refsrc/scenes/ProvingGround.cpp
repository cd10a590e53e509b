/*
 * Builds a flat open area for trying out a car: an asphalt pad with a patch of loose ground,
 * painted lines, barriers, cones and a signpost, and finally the player's car. Helpers make each
 * prop as one object with a mesh coloured per vertex, so they can share a single white material.
 * Surfaces carry the layer that tells the wheels what they roll on, while obstacles carry tags and
 * box colliders. Build sets the lighting first and places the car last, once there is ground under
 * it.
 */
#include "scenes/ProvingGround.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "scenes/PlayerCar.h"
#include "scenes/track/TrackBuilder.h"

namespace kestova::scenes {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector3;

namespace {

std::shared_ptr<engine::Material> Lit(const std::string& name, const Color& color) {
    auto m = engine::Material::Create("Lit", name);
    m->SetMainColor(color);
    return m;
}

// Made on first use and shared from then on, so changing this material would recolour everything
// drawn with it.
const std::shared_ptr<engine::Material>& Painted() {
    // Vertex colours carry the paint of the combined meshes.
    static const std::shared_ptr<engine::Material> material = Lit("Proving ground paint", Color::White());
    return material;
}

// A flat surface with its own static collider: the wheels read the layer under them.
GameObject& Surface(const std::string& name, float width, float depth, const Vector3& centre,
                    const Color& color, int layer, float cell) {
    GameObject& object = GameObject::Create(name);
    object.transform().SetPosition(centre);
    object.SetLayer(layer);
    // The division is cut to a whole number and kept at one or more: a width of 25 with cells of
    // 10 gives 2 cells of 12.5, and a width of 4 still gives one.
    const int nx = std::max(1, static_cast<int>(width / cell));
    const int nz = std::max(1, static_cast<int>(depth / cell));
    auto mesh = MeshBuilder::Plane(width, depth, nx, nz, color);
    auto& renderer = engine::MeshRenderer::Attach(object, mesh, Painted());
    renderer.castShadows = false;
    object.AddComponent<engine::MeshCollider>().SetSharedMesh(*mesh);
    return object;
}

// Painted lines on the pad: a grid every 20 m so that speed and slides read on screen, and a
// start box. Drawn only; they sit a few millimetres above the asphalt.
void Markings() {
    MeshBuilder lines;
    lines.SetColor({0.86f, 0.86f, 0.82f, 1.0f});
    const float half = ProvingGround::kPadSize * 0.5f - 10.0f;
    // The extra 0.1 keeps the last line when the repeated additions land slightly above half.
    for (float v = -half; v <= half + 0.1f; v += 20.0f) {
        lines.AddBox({v, 0.005f, 0.0f}, {0.12f, 0.01f, 2.0f * half});
        lines.AddBox({0.0f, 0.005f, v}, {2.0f * half, 0.01f, 0.12f});
    }
    lines.SetColor({0.95f, 0.78f, 0.15f, 1.0f});
    const float z = ProvingGround::kStartZ;
    // Centred at 0.008 instead of 0.005, the start box tops out at 0.013 against the grid's 0.010,
    // so yellow shows where they cross.
    lines.AddBox({-2.0f, 0.008f, z}, {0.2f, 0.01f, 6.0f});
    lines.AddBox({2.0f, 0.008f, z}, {0.2f, 0.01f, 6.0f});
    // The bar closes the front of the box at z + 3, where the 6 m side lines end. Its 4.2 m is the
    // 4 m between their centres plus one line width; the back stays open.
    lines.AddBox({0.0f, 0.008f, z + 3.0f}, {4.2f, 0.01f, 0.2f});
    GameObject& object = GameObject::Create("Markings");
    engine::MeshRenderer::Attach(object, lines.Build("Markings"), Painted()).castShadows = false;
}

// A traffic cone: light enough to be knocked flying.
void Cone(const Vector3& at, int index) {
    GameObject& cone = GameObject::Create(fmt::format("Cone {}", index));
    cone.SetTag(TrackBuilder::kObstacleTag);
    // Raised by half the collider's 0.72 height, so that the cone starts out resting on the ground
    // and not sunk into it.
    cone.transform().SetPosition(at + Vector3(0.0f, 0.36f, 0.0f));
    MeshBuilder shape;
    shape.AddMesh(*MeshBuilder::Cone(0.2f, 0.66f, 16), glm::translate(glm::mat4(1.0f), Vector3(0, 0.03f, 0)),
                  Color{0.95f, 0.42f, 0.08f, 1.0f});
    shape.SetColor({0.12f, 0.12f, 0.12f, 1.0f});
    shape.AddBox({0.0f, -0.33f, 0.0f}, {0.46f, 0.05f, 0.46f});
    engine::MeshRenderer::Attach(cone, shape.Build("Cone"), Painted());
    auto& collider = cone.AddComponent<engine::BoxCollider>();
    collider.SetSize({0.4f, 0.72f, 0.4f});
    auto& body = cone.AddComponent<engine::Rigidbody>();
    body.SetMass(4.0f);
}

// A concrete barrier: static, heavy-looking, red and white.
void Barrier(const std::string& name, const Vector3& centre, float length, float yawDegrees) {
    GameObject& barrier = GameObject::Create(name);
    barrier.SetTag(TrackBuilder::kObstacleTag);
    barrier.transform().SetPositionAndRotation(centre + Vector3(0.0f, 0.45f, 0.0f),
                                               glm::angleAxis(glm::radians(yawDegrees), Vector3(0, 1, 0)));
    MeshBuilder shape;
    // Stripes are about 2 m long and stretch to fill the length exactly: 24 m gives 12 pieces of 2
    // m, centred from -11 to 11, and 25 m gives 12 of about 2.08 m.
    const int pieces = std::max(1, static_cast<int>(length / 2.0f));
    const float piece = length / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        shape.SetColor(i % 2 == 0 ? Color{0.78f, 0.12f, 0.10f, 1.0f} : Color{0.92f, 0.92f, 0.90f, 1.0f});
        shape.AddBox({0.0f, 0.0f, -length * 0.5f + piece * (static_cast<float>(i) + 0.5f)},
                     {0.6f, 0.9f, piece});
    }
    engine::MeshRenderer::Attach(barrier, shape.Build(name), Painted());
    // One box spans all the stripes, along the barrier's own z axis. With no Rigidbody it does not
    // move when hit.
    barrier.AddComponent<engine::BoxCollider>().SetSize({0.6f, 0.9f, length});
}

void Signpost(const Vector3& at) {
    GameObject& post = GameObject::Create("Signpost");
    post.SetTag(TrackBuilder::kSignpostTag);
    post.transform().SetPosition(at);
    MeshBuilder shape;
    shape.SetColor({0.55f, 0.56f, 0.58f, 1.0f});
    shape.AddBox({0.0f, 1.25f, 0.0f}, {0.12f, 2.5f, 0.12f});
    shape.SetColor({0.10f, 0.42f, 0.20f, 1.0f});
    shape.AddBox({0.0f, 2.3f, 0.0f}, {1.6f, 0.7f, 0.06f});
    shape.SetColor({0.95f, 0.95f, 0.95f, 1.0f});
    // The strip is set just proud of the panel's face on the -z side, so it shows from that side
    // only.
    shape.AddBox({0.0f, 2.3f, -0.035f}, {1.4f, 0.08f, 0.01f});
    engine::MeshRenderer::Attach(post, shape.Build("Signpost"), Painted());
    auto& collider = post.AddComponent<engine::BoxCollider>();
    collider.SetSize({0.3f, 2.6f, 0.3f});
    // The post's origin is at ground level, so the box is lifted by half its height to span 0 to
    // 2.6. It is 0.3 wide, so the ends of the 1.6 wide panel can be passed through.
    collider.SetCenter({0.0f, 1.3f, 0.0f});
}

void Environment() {
    engine::RenderSettings& lighting = engine::RenderSettings::Current();
    // Clears what another scene may have left in the shared settings before this one's values go
    // in.
    lighting.Reset();
    lighting.ambientLight = {0.42f, 0.44f, 0.48f, 1.0f};
    lighting.fog = true;
    lighting.fogColor = {0.72f, 0.78f, 0.86f, 1.0f};
    lighting.fogStartDistance = 80.0f;
    lighting.fogEndDistance = 450.0f;
    lighting.skyTopColor = {0.32f, 0.52f, 0.82f, 1.0f};
    lighting.skyHorizonColor = {0.74f, 0.80f, 0.88f, 1.0f};
    lighting.skyGroundColor = {0.40f, 0.42f, 0.40f, 1.0f};
    GameObject& sun = GameObject::Create("Sun");
    auto& light = sun.AddComponent<engine::Light>();
    // The light falls towards +x and +z, with the sun about 53 degrees above the horizon: 1.0 down
    // for 0.75 along the ground.
    sun.transform().SetRotation(engine::Quat::LookRotation(glm::normalize(Vector3(0.45f, -1.0f, 0.6f))));
    lighting.sun = &light;
}

}  // namespace

void ProvingGround::Build(engine::Scene&) {
    Environment();
    const float half = kPadSize * 0.5f;
    Surface("Asphalt", kPadSize, kPadSize, Vector3(0.0f), {0.24f, 0.25f, 0.27f, 1.0f},
            TrackBuilder::kRoadLayer, 10.0f);
    // The loose ground sits a little proud of the asphalt, so the wheels find it first.
    Surface("Loose ground", kLooseWidth, kLooseDepth, Vector3(kLooseX, 0.03f, kLooseZ),
            {0.62f, 0.50f, 0.32f, 1.0f}, TrackBuilder::kBrakingGroundLayer, 5.0f);
    // Grass around the pad, for the eye only.
    GameObject& grass = GameObject::Create("Grass");
    // Lying 5 cm below the asphalt keeps the two planes from flickering where they overlap. The
    // grass has no collider, so the barriers are what keeps a car on solid ground.
    grass.transform().SetPosition({0.0f, -0.05f, 0.0f});
    engine::MeshRenderer::Attach(
        grass, MeshBuilder::Plane(2000.0f, 2000.0f, 4, 4, {0.36f, 0.48f, 0.30f, 1.0f}), Painted())
        .castShadows = false;
    Markings();

    // Barriers round the edge, and a short wall to aim at.
    Barrier("Barrier north", {0.0f, 0.0f, half - 1.0f}, kPadSize - 4.0f, 90.0f);
    // Each edge barrier is 4 m shorter than the pad and sits 1 m in, so its ends stop 2 m from the
    // pad's edge and neighbours do not overlap at the corners. North and south need the 90 degree
    // turn because a barrier is built along z.
    Barrier("Barrier south", {0.0f, 0.0f, -half + 1.0f}, kPadSize - 4.0f, 90.0f);
    Barrier("Barrier east", {half - 1.0f, 0.0f, 0.0f}, kPadSize - 4.0f, 0.0f);
    Barrier("Barrier west", {-half + 1.0f, 0.0f, 0.0f}, kPadSize - 4.0f, 0.0f);
    Barrier("Barrier wall", {60.0f, 0.0f, -40.0f}, 24.0f, 0.0f);

    // A slalom of cones to the east of the start, and a gate of cones ahead of it.
    int cone = 0;
    // Cones alternate between x 38.5 and 41.5 every 14 m, from z -130 to -4. The counter runs on
    // into the gate, whose cones are therefore numbered 11 to 18.
    for (int i = 0; i < 10; ++i)
        Cone({40.0f + (i % 2 == 0 ? -1.5f : 1.5f), 0.0f, -130.0f + 14.0f * static_cast<float>(i)}, ++cone);
    // Two rows 12 m apart, either side of the car's straight line from the start.
    for (int i = 0; i < 4; ++i) {
        Cone({-6.0f, 0.0f, -60.0f + 3.0f * static_cast<float>(i)}, ++cone);
        Cone({6.0f, 0.0f, -60.0f + 3.0f * static_cast<float>(i)}, ++cone);
    }
    Signpost({-25.0f, 0.0f, -90.0f});

    // The quaternion takes w first, so this is no rotation and the car faces +z. The empty route
    // leaves an autopilot without a circuit. If no car can be chosen, Place logs it and the scene
    // stands without one.
    PlayerCar::Place(Vector3(0.0f, 0.0f, kStartZ), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), PlayerCar::Route{});
}

}  // namespace kestova::scenes

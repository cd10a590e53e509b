/*
 * Builds a small fixed scene of fog, camera, sun, ground and three coloured boxes, using engine
 * components alone. Nothing here moves the objects after the build.
 */
#include "scenes/TestScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace kestova::scenes {

namespace {
// Makes a new material on each call, so recolouring one object leaves the others as they are.
std::shared_ptr<engine::Material> Lit(const engine::Color& color) {
    auto m = engine::Material::Create("Lit");
    m->SetMainColor(color);
    return m;
}
}  // namespace

void BuildTestScene(engine::Scene&) {
    using engine::GameObject;
    using engine::Vector3;

    engine::RenderSettings& lighting = engine::RenderSettings::Current();
    lighting.Reset();
    lighting.fog = true;
    lighting.fogColor = {0.70f, 0.74f, 0.80f, 1.0f};
    // The camera stands about 15 and 19 from the first two boxes, short of the fog, and about 30
    // from the third, just inside it. The ground runs on past the end distance, which hides its
    // far edge.
    lighting.fogStartDistance = 25.0f;
    lighting.fogEndDistance = 120.0f;

    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    camera.transform().SetPosition({0.0f, 4.0f, -8.0f});
    camera.transform().LookAt({0.0f, 1.0f, 8.0f});

    GameObject& sun = GameObject::Create("Sun");
    sun.AddComponent<engine::Light>();
    sun.transform().LookAt({0.5f, -1.0f, 0.7f});

    GameObject& ground = GameObject::Create("Ground");
    engine::MeshRenderer::Attach(ground, engine::MeshBuilder::Plane(400.0f, 400.0f, 8, 8),
                                 Lit({0.42f, 0.50f, 0.38f}));

    const engine::Color colours[3] = {{0.85f, 0.15f, 0.12f}, {0.15f, 0.35f, 0.90f}, {0.95f, 0.80f, 0.15f}};
    // Each y is half the matching entry in `sizes`, so the boxes rest on the ground; change the
    // two arrays together.
    const Vector3 places[3] = {{-4.0f, 1.0f, 6.0f}, {3.5f, 1.0f, 10.0f}, {0.0f, 1.5f, 22.0f}};
    const float sizes[3] = {2.0f, 2.0f, 3.0f};
    for (int i = 0; i < 3; ++i) {
        GameObject& box = GameObject::Create("Box " + std::to_string(i + 1));
        box.transform().SetPosition(places[i]);
        // Turns the boxes by 0, 20 and 40 degrees about the vertical.
        box.transform().SetRotation(
            glm::angleAxis(glm::radians(20.0f * static_cast<float>(i)), Vector3(0, 1, 0)));
        engine::MeshRenderer::Attach(box, engine::MeshBuilder::Box(Vector3(sizes[i])), Lit(colours[i]));
    }
}

}  // namespace kestova::scenes

/*
 * Builds the showroom scenes out of the car presets. Registration lists the car files and binds
 * each file name to a builder that runs when its scene is opened. A builder first makes sure an
 * asset root is set, then stages light, floor and camera, places its cars, and fills in the
 * camera's views last. Until then the camera component has no views and leaves its transform
 * alone.
 */
#include "scenes/ShowroomScene.h"

#include <algorithm>
#include <filesystem>

#include "car/definition/DataCarPreset.h"
#include "car/visual/CarVisual.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "scenes/ShowroomCamera.h"
#include "scenes/track/TrackScenes.h"

namespace kestova::scenes {

namespace {

using Preset = Orrindale::Kestova::Data::CarPreset;
using engine::GameObject;
using engine::Vector3;

// Keeps a root that is already set. The builders call this before they load presets, which are
// looked up through the resources root.
void UseAssets() {
    if (engine::Resources::root().empty()) engine::Resources::SetRoot(AssetsRoot());
}

// Returns the camera with an empty view list, for the caller to fill. The render settings are the
// shared current ones, and Reset has to come before the assignments or it would undo them.
ShowroomCamera& Stage() {
    engine::RenderSettings& lighting = engine::RenderSettings::Current();
    lighting.Reset();
    lighting.ambientLight = {0.42f, 0.44f, 0.50f, 1.0f};
    lighting.fog = true;
    lighting.fogColor = {0.72f, 0.76f, 0.82f, 1.0f};
    lighting.fogStartDistance = 40.0f;
    lighting.fogEndDistance = 160.0f;

    GameObject& sun = GameObject::Create("Sun");
    engine::Light& light = sun.AddComponent<engine::Light>();
    light.intensity = 1.05f;
    // The object is never given a position, so this point only sets a heading: mostly down,
    // leaning towards +x and +z.
    sun.transform().LookAt({0.45f, -1.0f, 0.6f});

    GameObject& floor = GameObject::Create("Floor");
    auto floorMaterial = engine::Material::Create("Lit", "Showroom Floor");
    floorMaterial->SetMainColor({0.56f, 0.57f, 0.58f, 1.0f});
    floorMaterial->SetFloat("_Smoothness", 0.35f);
    engine::MeshRenderer::Attach(floor, engine::MeshBuilder::Plane(200.0f, 200.0f, 4, 4), floorMaterial);

    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    engine::Camera& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = 45.0f;
    return camera.AddComponent<ShowroomCamera>();
}

CarVisual& PlaceCar(const Preset& preset, const Vector3& at, float yawDegrees) {
    GameObject& root = GameObject::Create(preset.CarCaption());
    root.transform().SetPosition(at);
    root.transform().SetRotation(glm::angleAxis(glm::radians(yawDegrees), Vector3(0, 1, 0)));
    return CarVisual::Build(root, preset);
}

}  // namespace

void BuildShowroomScene(engine::Scene&) {
    UseAssets();
    ShowroomCamera& camera = Stage();
    const auto cars = Preset::LoadAll();
    const float spacing = 2.9f;
    // Half the row's length, which centres it on x = 0: five cars give 0.5 * 2.9 * 4 = 5.8, so
    // they stand from -5.8 to 5.8. The empty check keeps the unsigned size() - 1 from wrapping
    // round.
    const float half = 0.5f * spacing * static_cast<float>(cars.empty() ? 0 : cars.size() - 1);
    for (size_t i = 0; i < cars.size(); ++i) {
        CarVisual& look = PlaceCar(*cars[i], {static_cast<float>(i) * spacing - half, 0.0f, 0.0f}, 0.0f);
        // Every other car shows off a wing: the first one, then the last.
        const int wings = static_cast<int>(cars[i]->Wings().size());
        // Cars 1 and 5 get their first wing, cars 3 and 7 their last; with a single wing both
        // cases give index 0.
        if (wings > 0 && i % 2 == 1) look.SetWing(i % 4 == 1 ? 0 : wings - 1);
        // And every third one its first decal colour.
        const auto& decals = cars[i]->QuaternaryColors();
        // Cars 2, 5 and 8 qualify, so car 5 can show a wing and a decal together. A preset without
        // secondary or tertiary colours falls back to the body colour.
        if (!decals.empty() && i % 3 == 2) {
            auto first = [&](const std::vector<CarColorPreset>& list) {
                return list.empty() ? look.BodyColor() : list.front();
            };
            look.SetColors(look.BodyColor(), first(cars[i]->SecondaryColors()),
                           first(cars[i]->TertiaryColors()), &decals.front());
        }
    }
    // Only the first view moves with the row's length, to stay beyond its -x end: five cars put it
    // at x = -8.8.
    camera.Views = {
        {{-half - 3.0f, 3.2f, 9.5f}, {-1.0f, 0.6f, 0.0f}},
        {{0.0f, 2.4f, -9.0f}, {0.0f, 0.9f, 1.0f}},
        {{0.0f, 14.0f, 6.0f}, {0.0f, 0.0f, 0.0f}},
    };
}

void BuildSingleCarShowroom(engine::Scene&, const std::string& carFile) {
    UseAssets();
    ShowroomCamera& camera = Stage();
    const Preset* preset = engine::Resources::Load<Preset>("cars/" + carFile);
    // An unknown car leaves the lit, empty stage, with a camera that has no views to apply.
    if (preset == nullptr) return;
    CarVisual& look = PlaceCar(*preset, {0.0f, 0.0f, 0.0f}, 0.0f);
    camera.Views = {
        {{-4.2f, 1.9f, 5.6f}, {0.0f, 0.55f, 0.2f}},
        {{7.5f, 0.9f, 0.0f}, {0.0f, 0.6f, 0.0f}},
        {{0.0f, 2.3f, -6.5f}, {0.0f, 0.9f, 2.0f}},
        {{4.0f, 1.7f, -5.2f}, {0.0f, 0.6f, -0.3f}},
    };
    // Then one view per wing, from behind and to the side, the wing fitted while it is shown.
    const int wings = static_cast<int>(preset->Wings().size());
    for (int w = 0; w < wings; ++w) camera.Views.push_back({{3.6f, 2.0f, -5.0f}, {0.0f, 0.8f, -0.8f}});
    camera.Look = look;
    // Has to equal the number of fixed views listed above, since the camera takes wing = view -
    // FirstWingView. A car with two wings has six views, and views 4 and 5 fit wings 0 and 1.
    camera.FirstWingView = 4;
}

void RegisterShowroomScenes(engine::Engine& engine) {
    engine.RegisterScene("Showroom", BuildShowroomScene);
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code passed, a folder that cannot be opened yields no entries instead of
    // throwing, and just "Showroom" is registered.
    for (const auto& entry : std::filesystem::directory_iterator(AssetsRoot() / "cars", ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting makes the registration order repeatable.
    std::sort(files.begin(), files.end());
    // The lambda copies the name because `files` is gone by the time the scene is built.
    for (const std::string& file : files)
        engine.RegisterScene("Showroom:" + file,
                             [file](engine::Scene& scene) { BuildSingleCarShowroom(scene, file); });
}

}  // namespace kestova::scenes

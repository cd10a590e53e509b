/*
 * Assembles the start-up scene and wires it together without running any step itself. Each step is
 * a component on its own object, and a list of references to them fixes their order: remote
 * values, analytics, profile, benchmark, scene load. The last three depend on this run's settings.
 * The list goes to the Intro together with the progress bar and the event channels, which the
 * benchmark and scene-load steps hold too, so both sides meet at the same channel objects.
 */
#include "scenes/StartUpScene.h"

#include "car/input/GameOptions.h"
#include "core/events/FloatGameEvent.h"
#include "core/events/SceneOperationEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "saves/LoadProfilePart.h"
#include "scenes/BenchmarkScene.h"
#include "services/LoadRemoteConfig.h"
#include "services/RemoteConfigList.h"
#include "ui/startup/AnalyticsPart.h"
#include "ui/startup/Benchmark.h"
#include "ui/startup/BenchmarkPart.h"
#include "ui/startup/Intro.h"
#include "ui/startup/LoadScenePart.h"
#include "ui/startup/RemoteConfigPart.h"

namespace kestova::scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using Orrindale::Kestova::AnalyticsPart;
using Orrindale::Kestova::Benchmark;
using Orrindale::Kestova::BenchmarkPart;
using Orrindale::Kestova::Intro;
using Orrindale::Kestova::IntroPart;
using Orrindale::Kestova::LoadScenePart;
using Orrindale::Kestova::RemoteConfigPart;
using Orrindale::Kestova::Events::FloatGameEvent;
using Orrindale::Kestova::Events::SceneOperationEvent;
using Orrindale::Kestova::Saves::LoadProfilePart;
using Orrindale::Kestova::Services::LoadRemoteConfig;
using Orrindale::Kestova::Services::RemoteConfigList;

// The start-up's channels are assets: they outlive the scene's objects, which unsubscribe as
// they go.
FloatGameEvent& BenchmarkProgress() {
    // A function-local static is made on the first call and is the same object on every later one.
    // That is what lets a step and the Intro share a channel by calling the same function.
    static FloatGameEvent channel;
    return channel;
}
FloatGameEvent& SceneProgress() {
    static FloatGameEvent channel;
    return channel;
}
SceneOperationEvent& SceneReady() {
    static SceneOperationEvent channel;
    return channel;
}

// Parents `o` and gives it a rect with the default anchors. A caller that needs other anchors sets
// them on the returned rect, as the bar's fill does.
engine::RectTransform& Place(GameObject& o, GameObject& parent, Vector2 at, Vector2 size) {
    o.transform().SetParent(&parent.transform());
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
}

// The game's mark and the bar under it, drawn over whatever the cameras show.
engine::Slider& BuildScreen() {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>().sortOrder = 100;
    canvas.AddComponent<engine::CanvasScaler>();

    GameObject& mark = GameObject::Create("Mark");
    Place(mark, canvas, {0.0f, 90.0f}, {900.0f, 140.0f});
    auto& title = mark.AddComponent<engine::Text>();
    title.text = "KESTOVA";
    title.fontSize = 112.0f;
    title.outline = true;
    title.raycastTarget = false;
    GameObject& tagline = GameObject::Create("Tagline");
    Place(tagline, canvas, {0.0f, 10.0f}, {900.0f, 40.0f});
    auto& line = tagline.AddComponent<engine::Text>();
    line.text = "DRIFT  RACING";
    line.fontSize = 30.0f;
    line.color = {0.98f, 0.55f, 0.10f, 1.0f};
    line.outline = true;
    line.raycastTarget = false;

    const Color accent{0.98f, 0.55f, 0.10f, 1.0f};
    GameObject& bar = GameObject::Create("Bar");
    Place(bar, canvas, {0.0f, -220.0f}, {640.0f, 22.0f});
    auto& back = bar.AddComponent<engine::Image>();
    back.shape = engine::Image::Shape::RoundedBox;
    // Half the bar's height of 22, which makes its ends full half circles. The fill uses the same
    // radius so that its ends match; change them together with the height.
    back.cornerRadius = 11.0f;
    back.color = {0.17f, 0.18f, 0.22f, 1.0f};
    back.raycastTarget = false;
    GameObject& fill = GameObject::Create("Fill");
    engine::RectTransform& fillRect = Place(fill, bar, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The anchors span the bar's full height but no width, and the size adds nothing to either, so
    // the fill starts out invisible. Its width is left to the slider, which receives this rect as
    // fillRect.
    fillRect.anchorMin = {0.0f, 0.0f};
    fillRect.anchorMax = {0.0f, 1.0f};
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.shape = engine::Image::Shape::RoundedBox;
    fillImage.cornerRadius = 11.0f;
    fillImage.color = accent;
    fillImage.raycastTarget = false;
    auto& slider = bar.AddComponent<engine::Slider>();
    // The bar only displays progress; the player cannot drag it.
    slider.interactable = false;
    slider.fillRect = &fillRect;
    slider.SetValue(0.0f, false);
    return slider;
}

}  // namespace

// Hands out the engine's own instance, so what the executable writes through it is what the next
// Build reads. Build works on a copy, so a later change to these fields does not reach a scene
// already built.
StartUpSettings& StartUpSettings::Current() {
    return engine::Engine::Current().Services().Get<StartUpSettings>();
}

void StartUpScene::Build(engine::Scene&) {
    const StartUpSettings settings = StartUpSettings::Current();
    // A dark room until the benchmark scene (or the next scene) brings its own cameras.
    GameObject& cameraObject = GameObject::Create("Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // The very low depth puts this camera behind those that the benchmark or the next scene
    // brings.
    camera.depth = -100.0f;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.03f, 0.035f, 0.05f, 1.0f};

    engine::Slider& bar = BuildScreen();

    // The order of insertion is the order of the steps. A full start with a profile gives five
    // parts, a directly opened scene with a profile three, and one without a profile two.
    std::vector<engine::Ref<IntroPart>> parts;
    GameObject& steps = GameObject::Create("Steps");
    // Remote values first: a new profile's tires and the goals' targets come from them.
    GameObject& remoteObject = GameObject::Create("RemoteConfig", &steps.transform());
    auto& remote = remoteObject.AddComponent<LoadRemoteConfig>();
    // If the list asset does not load, Configs keeps its default and the step still takes its
    // place in the order.
    if (const auto* list = engine::Resources::Load<RemoteConfigList>(RemoteConfigList::kAssetPath))
        remote.Configs = list->Configs;
    auto& remotePart =
        GameObject::Create("RemoteConfigPart", &steps.transform()).AddComponent<RemoteConfigPart>();
    // The part refers to the loader on its sibling object, so the two have to live equally long;
    // both hang under "Steps".
    remotePart.Config = &remote;
    parts.emplace_back(&remotePart);
    // The game's analytics is one per game: the executable hands it over once the scene is built.
    parts.emplace_back(
        &GameObject::Create("AnalyticsPart", &steps.transform()).AddComponent<AnalyticsPart>());
    if (settings.loadProfile) {
        GameObject& profileObject = GameObject::Create("LoadProfile", &steps.transform());
        auto& profile = profileObject.AddComponent<LoadProfilePart>();
        profile.Analytics = settings.analytics;
        profile.Tires = settings.tires;
        // The analytics property tells the level the game really runs at: the stored choice, else
        // the engine's own level.
        profile.QualityLevel = [] { return GameOptions::CurrentQuality(); };
        parts.emplace_back(&profile);
    }

    if (settings.fullStart) {
        GameObject& benchmarkObject = GameObject::Create("Benchmark", &steps.transform());
        auto& benchmark = benchmarkObject.AddComponent<Benchmark>();
        benchmark.Analytics = settings.analytics;
        // The benchmark finds its scene by this name, so the scene has to be registered with the
        // engine, as RegisterAll does.
        benchmark.Scene = BenchmarkScene::kSceneName;
        // Switched on by its step, not before.
        benchmark.SetEnabled(false);
        auto& benchmarkPart =
            GameObject::Create("BenchmarkPart", &steps.transform()).AddComponent<BenchmarkPart>();
        benchmarkPart.Benchmark = &benchmark;
        benchmarkPart.OnProgress = &BenchmarkProgress();
        parts.emplace_back(&benchmarkPart);

        auto& scenePart = GameObject::Create("LoadScene", &steps.transform()).AddComponent<LoadScenePart>();
        scenePart.OnSceneProgress = &SceneProgress();
        scenePart.OnSceneReady = &SceneReady();
        parts.emplace_back(&scenePart);
    }

    // Made last, when the parts it receives are already wired.
    auto& intro = GameObject::Create("Intro").AddComponent<Intro>();
    intro.indicator = &bar;
    intro.Tires = settings.tires;
    // The same setting that adds the profile step, so the old profile is not converted in a run
    // that loads none.
    intro.ConvertLegacyProfile = settings.loadProfile;
    // Moves the list out; `parts` must not be used below this line.
    intro.Parts = std::move(parts);
    // The channels are set on every run. Without a full start no step here holds them, so the bar
    // gets no benchmark or scene-load progress from these steps.
    intro.OnBenchmarkProgress = &BenchmarkProgress();
    intro.OnSceneProgress = &SceneProgress();
    intro.OnSceneReady = &SceneReady();
}

}  // namespace kestova::scenes

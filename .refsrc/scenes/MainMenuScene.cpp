/*
 * Builds the main menu in code: a camera with a plain background, a canvas, the title and two
 * buttons. The helpers parent each element and give it a rectangle, and the buttons carry the
 * behaviour as click listeners. START picks the default car, looks up the track and hands both to
 * the loading code, while QUIT asks the engine to exit with code 0.
 */
#include "scenes/MainMenuScene.h"

#include <string>

#include "car/definition/DataCarPreset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationScope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "road/TrackData.h"
#include "scenes/CarCatalog.h"
#include "scenes/DirectStart.h"
#include "ui/startup/Loading.h"

namespace kestova::scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

engine::RectTransform& Place(GameObject& o, GameObject& parent, Vector2 at, Vector2 size) {
    o.transform().SetParent(&parent.transform());
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
}

// The name is both the object's name and the visible caption. The label is 20 units narrower and
// 26 lower than the box, which keeps the text off the rounded corners.
engine::Button& MakeButton(GameObject& parent, const char* name, Vector2 at, Color colour) {
    GameObject& o = GameObject::Create(name);
    Place(o, parent, at, {360.0f, 96.0f});
    auto& image = o.AddComponent<engine::Image>();
    image.shape = engine::Image::Shape::RoundedBox;
    image.cornerRadius = 20.0f;
    image.color = colour;
    auto& button = o.AddComponent<engine::Button>();
    GameObject& label = GameObject::Create("Label");
    Place(label, o, {0.0f, 0.0f}, {340.0f, 70.0f});
    auto& text = label.AddComponent<engine::Text>();
    text.text = name;
    text.fontSize = 44.0f;
    return button;
}

}  // namespace

void MainMenuScene::Build(engine::Scene&) {
    GameObject& cameraObject = GameObject::Create("Menu Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = {0.05f, 0.06f, 0.09f, 1.0f};
    camera.clearFlags = engine::CameraClearFlags::SolidColor;

    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    canvas.AddComponent<engine::NavigationScope>();

    GameObject& title = GameObject::Create("Title");
    Place(title, canvas, {0.0f, 200.0f}, {1000.0f, 140.0f});
    auto& text = title.AddComponent<engine::Text>();
    text.text = "KESTOVA";
    text.fontSize = 112.0f;
    text.outline = true;

    const Color accent{0.98f, 0.55f, 0.10f, 1.0f};
    engine::Button& start = MakeButton(canvas, "START", {0.0f, -10.0f}, accent);
    start.onClick.AddListener("start", [] {
        // Until the menus exist: the first car on the test track, a career race through the
        // loading screen (and its advert).
        if (auto* car = CarCatalog::Default()) {
            // The car is recorded twice, in the direct-start settings and with the loading code,
            // so that both name the same one. With an empty catalogue neither is touched and the
            // click still goes on to the track.
            DirectStart::Current().carId = car->Id();
            Orrindale::Kestova::Loading::SelectCar(car);
        }
        const Orrindale::Kestova::TrackData* track = Orrindale::Kestova::TrackData::FindByScene(kTrack);
        // Leaving here keeps the menu on screen, as no load has been asked for yet.
        if (track == nullptr) {
            engine::Log::Error(std::string("The main menu's track ") + kTrack + " has no track data.");
            return;
        }
        // LoadTrack takes no argument, so the track has to be handed over first.
        Orrindale::Kestova::Loading::CarrerTrack(*track);
        Orrindale::Kestova::Loading::LoadTrack();
    });
    // Centres 130 apart with buttons 96 high leave a gap of 34 below START.
    engine::Button& quit = MakeButton(canvas, "QUIT", {0.0f, -140.0f}, {0.30f, 0.32f, 0.38f, 1.0f});
    quit.onClick.AddListener("quit", [] { engine::Engine::Current().RequestQuit(0); });
}

}  // namespace kestova::scenes

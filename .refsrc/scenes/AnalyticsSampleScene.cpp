/*
 * Builds a panel with a title, a status line and two buttons, then a separate object that holds
 * the analytics sample. The buttons are handed to the sample, which acts on them itself; this code
 * attaches no click handlers. A small component copies the sample's readiness into the status line
 * each frame.
 */
#include "scenes/AnalyticsSampleScene.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/SampleAnalytics.h"

namespace kestova::scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Sets the parent first, then the rectangle; the position and size are relative to that parent.
engine::RectTransform& Place(GameObject& o, GameObject& parent, Vector2 at, Vector2 size) {
    o.transform().SetParent(&parent.transform());
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
}

engine::Text& Label(GameObject& parent, const char* name, const std::string& text, Vector2 at, Vector2 size,
                    float fontSize) {
    GameObject& o = GameObject::Create(name);
    Place(o, parent, at, size);
    auto& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.outline = true;
    // Keeps the caption from catching presses meant for the button beneath it.
    t.raycastTarget = false;
    return t;
}

// Unlike the caption, the name is not shown; it identifies the object in the scene.
engine::Button& MakeButton(GameObject& parent, const char* name, const std::string& caption, Vector2 at) {
    GameObject& o = GameObject::Create(name);
    Place(o, parent, at, {360.0f, 110.0f});
    auto& image = o.AddComponent<engine::Image>();
    image.shape = engine::Image::Shape::RoundedBox;
    image.cornerRadius = 18.0f;
    image.color = {0.98f, 0.55f, 0.10f, 1.0f};
    auto& button = o.AddComponent<engine::Button>();
    Label(o, "Label", caption, {0.0f, 0.0f}, {340.0f, 60.0f}, 30.0f);
    return button;
}

// The status line under the title follows the sample's readiness.
class AnalyticsStatus : public engine::Component {
    ENGINE_COMPONENT(AnalyticsStatus)
public:
    engine::Ref<Orrindale::Kestova::Sample::Analytics> Sample;
    engine::Ref<engine::Text> Line;
    void Update() override {
        // Both references are checked, so the line keeps its last text if either object is
        // missing.
        if (Sample && Line) Line->text = Sample->IsReady ? "Analytics ready" : "Analytics not ready";
    }
};

}  // namespace

void AnalyticsSampleScene::Build(engine::Scene&) {
    // The camera supplies the plain dark background behind the canvas.
    GameObject& cameraObject = GameObject::Create("Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = {0.05f, 0.06f, 0.08f, 1.0f};

    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();  // 1280 x 720, expand

    GameObject& panel = GameObject::Create("Panel");
    Place(panel, canvas, {0.0f, 0.0f}, {900.0f, 520.0f});
    auto& back = panel.AddComponent<engine::Image>();
    back.shape = engine::Image::Shape::RoundedBox;
    back.cornerRadius = 28.0f;
    back.color = {0.10f, 0.11f, 0.15f, 0.9f};
    // The panel is decoration, so it takes no pointer input.
    back.raycastTarget = false;

    Label(panel, "Title", "ANALYTICS", {0.0f, 180.0f}, {800.0f, 80.0f}, 56.0f);
    // Begins with the not-ready text, so the line is right before the first Update.
    engine::Text& status =
        Label(panel, "Status", "Analytics not ready", {0.0f, 100.0f}, {800.0f, 50.0f}, 30.0f);
    // With centres at -200 and 200 and a width of 360, the buttons sit 40 apart and reach 380 from
    // the middle, inside the panel's half width of 450.
    engine::Button& intro = MakeButton(panel, "LogIntro", "LOG INTRO", {-200.0f, -60.0f});
    engine::Button& menu = MakeButton(panel, "LogMenu", "LOG MAIN MENU", {200.0f, -60.0f});

    GameObject& sampleObject = GameObject::Create("Sample");
    auto& sample = sampleObject.AddComponent<Orrindale::Kestova::Sample::Analytics>();
    // The widgets must exist before this point, because the sample and the status component are
    // wired to them by reference.
    sample.LogIntroButton = engine::Ref<engine::Button>(intro);
    sample.LogMenuButton = engine::Ref<engine::Button>(menu);
    auto& line = sampleObject.AddComponent<AnalyticsStatus>();
    line.Sample = engine::Ref<Orrindale::Kestova::Sample::Analytics>(sample);
    line.Line = engine::Ref<engine::Text>(status);
}

}  // namespace kestova::scenes

/*
 * Lays a canvas of widgets over the test ground, building each one by hand from a GameObject, a
 * RectTransform and UI components. Small helpers place an object under its parent by offset and
 * size; Build then wires toggle, slider, scroll view and drop-down to the child objects they work
 * with. After the build two things change the scene: the Play button's listener, which writes its
 * count into the counter text, and a clock component on the panel, which reveals a hidden button
 * and turns the gauge. Both reach their targets through Ref and test them before use.
 */
#include "scenes/UITestScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scenes/TestScene.h"

namespace kestova::scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Shows an inactive object after a delay of real time, and turns the gauge.
class UITestClock : public engine::Component {
    ENGINE_COMPONENT(UITestClock)
public:
    // Both targets are filled in by Build after the component is added, and either may be empty:
    // Update skips what is not there.
    engine::Ref<GameObject> later;
    engine::Ref<engine::Image> gauge;
    float showAfter = 1.0f;

    void Update() override {
        // The delay runs from start_ and not from the program's start. Once the object is active
        // the activeSelf test fails, so SetActive is called once for each time it is found hidden.
        if (later && !later->activeSelf() && engine::Time::unscaledTime() - start_ >= showAfter)
            later->SetActive(true);
        // The fill climbs from a quarter to three quarters over 8 seconds and then jumps back:
        // after 2 s it is 0.25 + 0.5 * 0.25 = 0.375, after 8 s it is 0.25 again.
        if (gauge)
            gauge->fillAmount =
                0.25f + 0.5f * std::fmod((engine::Time::unscaledTime() - start_) / 8.0f, 1.0f);
    }
    // Unscaled time here as in Update; the two clocks must match for the difference to mean
    // anything.
    void Start() override { start_ = engine::Time::unscaledTime(); }

private:
    float start_ = 0.0f;
};

// Parents the object and gives it its RectTransform, so call it once for an object. Anchors keep
// the component's defaults; callers that need others change them on the returned rect.
engine::RectTransform& Place(GameObject& o, GameObject& parent, Vector2 at, Vector2 size) {
    o.transform().SetParent(&parent.transform());
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
}

// The text's box is the given size, whatever the length of the text. The reference returned lets a
// caller keep the text for later changes, as the counter and the drop-down do.
engine::Text& Label(GameObject& parent, const char* name, const std::string& text, Vector2 at, Vector2 size,
                    float fontSize) {
    GameObject& o = GameObject::Create(name);
    Place(o, parent, at, size);
    auto& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.outline = true;
    return t;
}

// The size is fixed here, and the caption's box of 200 by 60 leaves 10 units free on each side of
// the 220. Callers change the rest, such as size or interactable, on the returned button.
engine::Button& MakeButton(GameObject& parent, const char* name, const std::string& caption, Vector2 at,
                           Color colour) {
    GameObject& o = GameObject::Create(name);
    Place(o, parent, at, {220.0f, 120.0f});
    auto& image = o.AddComponent<engine::Image>();
    image.shape = engine::Image::Shape::RoundedBox;
    image.cornerRadius = 18.0f;
    image.color = colour;
    auto& button = o.AddComponent<engine::Button>();
    Label(o, "Label", caption, {0.0f, 0.0f}, {200.0f, 60.0f}, 30.0f);
    return button;
}

}  // namespace

void UITestScene::Build(engine::Scene& scene) {
    BuildTestScene(scene);  // something to draw over

    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();  // 1280 x 720, expand

    GameObject& panel = GameObject::Create("Panel");
    Place(panel, canvas, {0.0f, 0.0f}, {1000.0f, 600.0f});
    auto& back = panel.AddComponent<engine::Image>();
    back.shape = engine::Image::Shape::RoundedBox;
    back.cornerRadius = 28.0f;
    back.color = {0.08f, 0.09f, 0.12f, 0.78f};
    // The backdrop is left out of pointer hits, so only the widgets on it answer.
    back.raycastTarget = false;

    Label(panel, "Title", "Widgets", {0.0f, 250.0f}, {900.0f, 70.0f}, 48.0f);
    engine::Text& counter = Label(panel, "Counter", "Clicks: 0", {-300.0f, 160.0f}, {360.0f, 60.0f}, 34.0f);

    const Color accent{0.98f, 0.55f, 0.10f, 1.0f};
    const Color grey{0.30f, 0.32f, 0.38f, 1.0f};
    engine::Button& play = MakeButton(panel, "Play", "Play", {-330.0f, 30.0f}, accent);
    engine::Ref<engine::Text> counterRef(&counter);
    // The count is shared by pointer because the lambda's captures are const when it runs, and so
    // that copies of the listener go on with the same number.
    auto clicks = std::make_shared<int>(0);
    play.onClick.AddListener("count", [counterRef, clicks] {
        ++*clicks;
        // Counting and logging go on even if the text has been destroyed.
        if (counterRef) counterRef->text = "Clicks: " + std::to_string(*clicks);
        engine::Log::Info("UITest: Play clicked " + std::to_string(*clicks) + " times");
    });
    MakeButton(panel, "Locked", "Locked", {-90.0f, 30.0f}, grey).interactable = false;
    MakeButton(panel, "Behind", "Behind", {150.0f, 30.0f}, grey);
    // The cover has the same centre as "Behind" and is 20 units larger each way, so it hides the
    // button with 10 to spare on every side. It must be created after the button to lie over it.
    GameObject& cover = GameObject::Create("Cover");
    Place(cover, panel, {150.0f, 30.0f}, {240.0f, 140.0f});
    auto& coverImage = cover.AddComponent<engine::Image>();
    coverImage.color = {0.12f, 0.40f, 0.75f, 0.85f};
    // Two siblings with one name, at x = -330 and -90, told apart by their order and their
    // captions "Row 0" and "Row 1".
    for (int i = 0; i < 2; ++i)
        MakeButton(panel, "Row", "Row " + std::to_string(i),
                   {-330.0f + 240.0f * static_cast<float>(i), -140.0f}, grey);
    engine::Button& later = MakeButton(panel, "Later", "Later", {150.0f, -140.0f}, accent);
    // Hidden from the start; the clock added at the end shows it.
    later.gameObject().SetActive(false);

    GameObject& gauge = GameObject::Create("Gauge");
    Place(gauge, panel, {380.0f, -50.0f}, {180.0f, 180.0f});
    auto& ring = gauge.AddComponent<engine::Image>();
    ring.shape = engine::Image::Shape::Circle;
    ring.fillMethod = engine::Image::FillMethod::Radial;
    ring.color = accent;
    ring.raycastTarget = false;

    // A toggle with its check mark, and a slider of whole numbers with a fill and a handle.
    GameObject& sound = GameObject::Create("Sound");
    Place(sound, panel, {-400.0f, -245.0f}, {64.0f, 64.0f});
    auto& box = sound.AddComponent<engine::Image>();
    box.shape = engine::Image::Shape::RoundedBox;
    box.color = grey;
    GameObject& check = GameObject::Create("Check");
    Place(check, sound, {0.0f, 0.0f}, {40.0f, 40.0f});
    auto& mark = check.AddComponent<engine::Image>();
    mark.shape = engine::Image::Shape::RoundedBox;
    mark.cornerRadius = 8.0f;
    mark.color = accent;
    // The toggle gets the child's image as its graphic, so the check mark has to exist first.
    sound.AddComponent<engine::Toggle>().graphic = &mark;
    Label(panel, "Sound Label", "Sound", {-280.0f, -245.0f}, {160.0f, 50.0f}, 28.0f);

    GameObject& volume = GameObject::Create("Volume");
    Place(volume, panel, {120.0f, -245.0f}, {420.0f, 44.0f});
    auto& track = volume.AddComponent<engine::Image>();
    track.shape = engine::Image::Shape::RoundedBox;
    track.cornerRadius = 10.0f;
    track.color = grey;
    GameObject& fill = GameObject::Create("Fill");
    // With the anchors set below, the fill spans the track's full height and starts with no width;
    // the slider is given this rect to work with.
    engine::RectTransform& fillRect = Place(fill, volume, {0.0f, 0.0f}, {0.0f, 0.0f});
    fillRect.anchorMin = {0.0f, 0.0f};
    fillRect.anchorMax = {0.0f, 1.0f};
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.shape = engine::Image::Shape::RoundedBox;
    fillImage.cornerRadius = 10.0f;
    fillImage.color = accent;
    GameObject& handle = GameObject::Create("Handle");
    // The anchors span the track's height, so the 16 is added to it: 44 + 16 = 60, as high as the
    // handle is wide.
    engine::RectTransform& handleRect = Place(handle, volume, {0.0f, 0.0f}, {60.0f, 16.0f});
    handleRect.anchorMin = {0.0f, 0.0f};
    handleRect.anchorMax = {0.0f, 1.0f};
    handleRect.sizeDelta = {60.0f, 16.0f};  // a round knob standing out of the track
    auto& knob = handle.AddComponent<engine::Image>();
    knob.shape = engine::Image::Shape::Circle;
    auto& slider = volume.AddComponent<engine::Slider>();
    slider.maxValue = 10.0f;
    slider.wholeNumbers = true;
    slider.fillRect = &fillRect;
    slider.handleRect = &handleRect;
    // Comes after the range, the whole-number mode and both rects, so that the value meets the
    // settings it belongs to.
    slider.SetValue(7.0f, false);

    // A scroll view: a masked viewport over a column of six items sized by a fitter, the third
    // cut by the viewport's bottom edge.
    GameObject& list = GameObject::Create("List");
    Place(list, panel, {380.0f, 170.0f}, {200.0f, 150.0f});
    auto& viewport = list.AddComponent<engine::Image>();
    viewport.color = {0.0f, 0.0f, 0.0f, 0.35f};
    list.AddComponent<engine::RectMask>();
    GameObject& content = GameObject::Create("Content");
    // The height starts at zero and is the fitter's to set: six items of 50, five gaps of 8 and 6
    // above and below need 352, against a viewport of 150.
    engine::RectTransform& contentRect = Place(content, list, {0.0f, 0.0f}, {200.0f, 0.0f});
    auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
    column.padding = {10.0f, 10.0f, 6.0f, 6.0f};
    column.spacing = 8.0f;
    column.controlChildWidth = true;
    content.AddComponent<engine::ContentSizeFitter>();
    for (int i = 0; i < 6; ++i) {
        engine::Button& item = MakeButton(content, "Item", "Item " + std::to_string(i), {0.0f, 0.0f}, grey);
        // Replaces the helper's 220 by 120; 180 is the column's 200 less the padding of 10 on both
        // sides. The third item runs from 6 + 2 * 58 = 122 down to 172, past the viewport's 150.
        item.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {180.0f, 50.0f};
    }
    auto& scroll = list.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.content = &contentRect;
    // Starts at the top of the column, and needs the content assigned before it.
    scroll.SetNormalizedPosition({0.0f, 1.0f});

    // A drop-down whose list opens over the buttons below it.
    GameObject& quality = GameObject::Create("Quality");
    Place(quality, panel, {-10.0f, 160.0f}, {200.0f, 56.0f});
    auto& qualityBox = quality.AddComponent<engine::Image>();
    qualityBox.shape = engine::Image::Shape::RoundedBox;
    qualityBox.color = grey;
    auto& dropdown = quality.AddComponent<engine::Dropdown>();
    dropdown.options = {"Low", "Medium", "High"};
    // The caption starts empty, since its text comes from the chosen option; index 1 is "Medium",
    // so the options must be filled in before the value is set.
    dropdown.captionText = &Label(quality, "Caption", "", {0.0f, 0.0f}, {200.0f, 56.0f}, 28.0f);
    dropdown.SetValue(1, false);

    // Added last, when the hidden button and the gauge's ring both exist to be referred to.
    auto& clock = panel.AddComponent<UITestClock>();
    clock.later = engine::Ref<GameObject>(&later.gameObject());
    clock.gauge = engine::Ref<engine::Image>(&ring);
}

}  // namespace kestova::scenes

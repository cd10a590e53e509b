/*
 * Puts together a small stack of menu windows from the interface kit over the test ground. Each
 * window is a full-screen object with its own navigation scope, whose contents are made before the
 * window component that is given references to them. Build links the main window to the settings
 * window, hands the main window and a shared back button to a controller, and opens a popup on a
 * second canvas above. Going back runs from the button's listener through the controller, while
 * the popup closes itself from its own OK button.
 */
#include "scenes/UIWindowsScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationScope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/TestScene.h"
#include "ui/base/BaseMenuUI.h"
#include "ui/base/MainMenuUI.h"
#include "ui/base/Popup.h"
#include "ui/base/StringFormat.h"
#include "ui/base/UIKit.h"
#include "ui/base/UISounds.h"
#include "ui/base/UIStyle.h"
#include "ui/base/WindowsController.h"

namespace kestova::scenes {

namespace {

using engine::GameObject;
using engine::Vector2;
using Orrindale::Kestova::BaseMenuUI;
using Orrindale::Kestova::MainMenuUI;
using Orrindale::Kestova::Popup;
using Orrindale::Kestova::StringFormat;
using Orrindale::Kestova::UIKit;
using Orrindale::Kestova::UISounds;
using Orrindale::Kestova::UIStyle;
using Orrindale::Kestova::WindowsController;

// Anchor points in the parent, x to the right and y upwards from 0 to 1. Offsets from them use the
// same directions, so a margin inwards is {m, -m} from the top left and {-m, m} from the bottom
// right.
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kBottomLeft{0.0f, 0.0f};
constexpr Vector2 kBottomRight{1.0f, 0.0f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};

// A full-screen window object under the canvas.
GameObject& WindowObject(GameObject& canvas, const char* name) {
    GameObject& object = GameObject::Create(name);
    UIKit::Stretch(object, canvas);
    object.AddComponent<engine::NavigationScope>();
    // The window component is left to the caller, which adds it after the contents.
    return object;
}

MainMenuUI& MainWindow(GameObject& canvas) {
    const UIStyle& style = UIKit::Style();
    const float m = style.Margin;
    GameObject& object = WindowObject(canvas, "MainWindow");
    UIKit::Label(object, "Title", "KESTOVA", style.BigNumberSize, kTopLeft, {m, -m}, {420.0f, 80.0f})
        .alignment = engine::TextAnchor::MiddleLeft;

    engine::Image& wallet = UIKit::Panel(object, "Wallet", kTopRight, {-m, -m}, {300.0f, 72.0f});
    UIKit::Label(wallet.gameObject(), "Coins", StringFormat::Coins(12500), style.NumberSize * 0.75f, kCentre,
                 {0.0f, 0.0f}, {280.0f, 64.0f});

    // The score colours by multiplier, as the drift panel shows them.
    engine::Image& scores = UIKit::Panel(object, "Scores", kTop, {0.0f, -m}, {600.0f, 100.0f});
    // Sample scores, one for each multiplier from x1 to x4.
    const int values[] = {1240, 5680, 12345, 48200};
    for (int i = 0; i < 4; ++i) {
        // The anchors fall at 0.125, 0.375, 0.625 and 0.875, the middles of four equal columns; in
        // a panel 600 wide each column is 150, just the label's width.
        engine::Text& score = UIKit::Label(
            scores.gameObject(), "Score", StringFormat::Score(values[i]), style.NumberSize * 0.7f,
            {0.125f + 0.25f * static_cast<float>(i), 0.5f}, {0.0f, 8.0f}, {150.0f, 50.0f});
        // The style must hold at least four score colours, since i runs from 0 to 3.
        score.color = style.Score[static_cast<std::size_t>(i)];
        UIKit::Label(scores.gameObject(), "Multiplier", StringFormat::Composite("x{0}", {i + 1}),
                     style.CaptionSize, {0.125f + 0.25f * static_cast<float>(i), 0.5f}, {0.0f, -30.0f},
                     {140.0f, 30.0f})
            .color = style.TextDim;
    }

    engine::Button& settings = UIKit::Button(object, "Settings", "SETTINGS", false, kBottomLeft, {m, m},
                                             {240.0f, style.ButtonHeight});
    // The 240 repeats the width of the Settings button, so that Shop starts one gap to the right
    // of it; change both together.
    engine::Button& shop = UIKit::Button(object, "Shop", "SHOP", false, kBottomLeft,
                                         {m + 240.0f + style.Gap, m}, {200.0f, 0.0f});
    engine::Button& play =
        UIKit::Button(object, "Continue", "RACE", true, kBottomRight, {-m, m}, {320.0f, style.ButtonHeight});

    // No listeners are attached to these buttons here: the window is handed them by reference. Its
    // link to the settings window is made in Build, once that window exists.
    auto& window = object.AddComponent<MainMenuUI>();
    window.SettingsButton = &settings;
    window.ShopButton = &shop;
    window.ContinueButton = &play;
    window.ShowClip = UISounds::WhooshIn();
    window.HideClip = UISounds::WhooshOut();
    return window;
}

// Has no button of its own; the way out is the back button that Build places on the canvas.
BaseMenuUI& SettingsWindow(GameObject& canvas) {
    const UIStyle& style = UIKit::Style();
    GameObject& object = WindowObject(canvas, "SettingsWindow");
    engine::Image& panel = UIKit::Panel(object, "Panel", kCentre, {0.0f, 0.0f}, {760.0f, 480.0f});
    UIKit::Label(panel.gameObject(), "Title", "SETTINGS", style.TitleSize, kTop, {0.0f, -style.Margin},
                 {700.0f, 60.0f});
    UIKit::Label(panel.gameObject(), "Hint", "BACK KEY OR ESCAPE RETURNS", style.BodySize, kCentre,
                 {0.0f, 0.0f}, {700.0f, 60.0f})
        .color = style.TextDim;
    auto& window = object.AddComponent<BaseMenuUI>();
    window.ShowClip = UISounds::WhooshIn();
    window.HideClip = UISounds::WhooshOut();
    return window;
}

Popup& MessagePopup(GameObject& canvas) {
    const UIStyle& style = UIKit::Style();
    GameObject& object = GameObject::Create("Popup");
    UIKit::Stretch(object, canvas);
    object.AddComponent<engine::NavigationScope>();
    // The scrim goes in before the panel, so that it lies behind it.
    UIKit::Scrim(object);
    engine::Image& panel = UIKit::Panel(object, "Panel", kCentre, {0.0f, 0.0f}, {640.0f, 360.0f});
    // Empty until Open gives the text. Wrapping is turned on because a message can be longer than
    // the 580 units of one line.
    engine::Text& message = UIKit::Label(panel.gameObject(), "Message", "", style.TitleSize * 0.8f, kTop,
                                         {0.0f, -style.Margin * 2.0f}, {580.0f, 120.0f});
    message.wrap = true;
    engine::Button& ok = UIKit::Button(panel.gameObject(), "OK", "OK", true, {0.5f, 0.0f},
                                       {0.0f, style.Margin}, {260.0f, 0.0f});
    auto& popup = object.AddComponent<Popup>();
    popup.Message = &message;
    // The listener holds a Ref and not the local reference, so a click that comes after the popup
    // is destroyed does nothing.
    engine::Ref<Popup> target(&popup);
    ok.onClick.AddListener("close", [target] {
        if (target) target->Close();
    });
    return popup;
}

}  // namespace

void UIWindowsScene::Build(engine::Scene& scene) {
    BuildTestScene(scene);  // something to see through the panels

    GameObject& menu = UIKit::Canvas("Menu", 0);
    MainMenuUI& main = MainWindow(menu);
    BaseMenuUI& settings = SettingsWindow(menu);
    // Both links lead to the settings window, the only other window in this scene.
    main.SettingsWindow = &settings;
    main.NextWindow = &settings;

    const float m = UIKit::Style().Margin;
    // A child of the canvas and not of a window, so it does not come and go with either of them;
    // the controller is given the object.
    engine::Button& back = UIKit::Button(menu, "Back", "BACK", false, kTopLeft, {m, -m}, {200.0f, 0.0f});

    GameObject& controllerObject = GameObject::Create("Windows");
    // Kept inactive while the component is added and its fields are set, so that it does not start
    // up before it knows its main window and back button.
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<WindowsController>();
    controller.MainWindow = &main;
    controller.BackButton = &back.gameObject();
    controllerObject.SetActive(true);
    engine::Ref<WindowsController> windows(&controller);
    back.onClick.AddListener("back", [windows] {
        if (windows) windows->OnBack();
    });

    // Order 10 against the menu's 0 puts the popup over all windows and the back button. It is
    // opened during the build, so it is already up when the scene first shows.
    GameObject& overlay = UIKit::Canvas("Popups", 10);
    MessagePopup(overlay).Open("NOT ENOUGH GOLD BARS FOR THIS REVIVE");
}

}  // namespace kestova::scenes

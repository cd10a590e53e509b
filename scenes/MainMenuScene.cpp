/*
 * Builds the whole main menu in code: a lit stage with a place for the car and a camera, then a
 * canvas with the menu windows, the balance header and a shared back button. Each window function
 * creates one window and fills in that window's own widget pointers. Build calls them first, then
 * links the windows to one another and adds the components that tie them together. Choices travel
 * through event assets loaded by path, so a sender and its receiver meet by loading the same path.
 */
#include "scenes/MainMenuScene.h"

#include <string>
#include <vector>

#include "car/camera/CameraInMainMenu.h"
#include "car/camera/CameraRotator.h"
#include "core/listeners/TrackCategoryListener.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationScope.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "meta/unlocks/TierFilter.h"
#include "meta/unlocks/TrackCategories.h"
#include "meta/unlocks/UnlockButton.h"
#include "scenes/AchievementsBuilder.h"
#include "scenes/menu/MenuWidgets.h"
#include "ui/base/BaseMenuUI.h"
#include "ui/base/MainMenuUI.h"
#include "ui/base/UIKit.h"
#include "ui/base/UISounds.h"
#include "ui/base/UIStyle.h"
#include "ui/base/WindowsController.h"
#include "ui/carparams/CarParamsPanel.h"
#include "ui/menus/BalanceHeader.h"
#include "ui/menus/CategoryPanelUI.h"
#include "ui/menus/InitMainMenu.h"
#include "ui/menus/MainMenuCar.h"
#include "ui/menus/ModeMenuUI.h"
#include "ui/menus/ScrollSelectionIntoView.h"
#include "ui/menus/SelectCar.h"
#include "ui/menus/SelectCarMenuUI.h"
#include "ui/menus/SelectCategoryMenuUI.h"
#include "ui/menus/SelectTrackMenuUI.h"
#include "ui/menus/TrackPanelUI.h"
#include "ui/settings/GameSettingsUI.h"
#include "ui/settings/SettingsScreen.h"

namespace kestova::scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using namespace Orrindale::Kestova;

// Anchors are fractions of the parent with y pointing up: (0, 0) is the bottom left corner and (1,
// 1) the top right. Offsets from a top or right anchor are therefore negative when they lead into
// the screen.
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kBottomLeft{0.0f, 0.0f};
constexpr Vector2 kBottomRight{1.0f, 0.0f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kLeft{0.0f, 0.5f};
constexpr Vector2 kRight{1.0f, 0.5f};

// Below the header: where the windows' own content starts.
constexpr float kHeaderHeight = 132.0f;

// Loaded in three places: by the category window, by the listener in Build and by InitMainMenu.
// All of them must use this one path, or a chosen category does not reach the listener.
const char* const kSelectCategory = "UI/Menus/OnSelectCategory";

template <class T>
T* Asset(const std::string& path) {
    return engine::Resources::Load<T>(path);
}

// A full-screen window under the canvas that fades in and out.
template <class W>
W& MakeWindow(GameObject& canvas, const char* name, GameObject*& body) {
    GameObject& object = GameObject::Create(name);
    UIKit::Stretch(object, canvas);
    object.AddComponent<engine::NavigationScope>();
    object.AddComponent<engine::CanvasGroup>();
    // Handed back so that the caller can hang its widgets on the window's own object; it is set
    // before the window component is added.
    body = &object;
    auto& animator = object.AddComponent<engine::Animator>();
    // Unscaled time keeps the fade running at normal speed even when the game's time scale is
    // zero.
    animator.updateMode = engine::Animator::UpdateMode::UnscaledTime;
    animator.SetController(Asset<engine::AnimatorController>("UI/Menus/Window"));
    auto& window = object.AddComponent<W>();
    window.DellayFirstShow = 0.05f;
    window.DellayToDesableGO = 0.15f;
    window.ShowClip = UISounds::WhooshIn();
    window.HideClip = UISounds::WhooshOut();
    return window;
}

engine::Text& Heading(GameObject& body, const std::string& text) {
    const UIStyle& style = UIKit::Style();
    // The 180 to the right of the margin clears the back button that Build places at the margin
    // with a width of 160, which leaves 20 between them.
    engine::Text& title = UIKit::Label(body, "Heading", text, style.TitleSize, kTopLeft,
                                       {style.Margin + 180.0f, -style.Margin - 30.0f}, {700.0f, 64.0f});
    title.alignment = engine::TextAnchor::MiddleLeft;
    return title;
}

// The stage: a dark studio, a turntable with the car on it, the menu camera and its car pose.
void Stage() {
    engine::RenderSettings& lighting = engine::RenderSettings::Current();
    // The settings are shared by whatever scene is running, so they are reset before the menu's
    // own values go in; fields not set below keep their reset values.
    lighting.Reset();
    lighting.ambientLight = {0.36f, 0.38f, 0.46f, 1.0f};
    lighting.fog = true;
    lighting.fogColor = {0.04f, 0.05f, 0.08f, 1.0f};
    // The menu camera stands about 9.6 from the centre of the stage, nearer than the fog's start,
    // so the car stays clear. The floor is 120 across, which puts its edges more than 45 away from
    // the camera, where they vanish into a fog of the same colour as the camera's background.
    lighting.fogStartDistance = 14.0f;
    lighting.fogEndDistance = 45.0f;

    GameObject& sun = GameObject::Create("Sun");
    engine::Light& light = sun.AddComponent<engine::Light>();
    light.intensity = 1.15f;
    // The light is given no position of its own, so the point aimed at works as a direction from
    // the origin: steeply down, with a slight slant.
    sun.transform().LookAt({0.5f, -1.0f, 0.35f});

    GameObject& floor = GameObject::Create("Floor");
    auto floorMaterial = engine::Material::Create("Lit", "Menu Floor");
    floorMaterial->SetMainColor({0.10f, 0.11f, 0.14f, 1.0f});
    floorMaterial->SetFloat("_Smoothness", 0.6f);
    engine::MeshRenderer::Attach(floor, engine::MeshBuilder::Plane(120.0f, 120.0f, 2, 2), floorMaterial);

    GameObject& turntable = GameObject::Create("Turntable");
    // Lifted a little so that the disc does not lie in the same plane as the floor and flicker
    // against it.
    turntable.transform().SetPosition({0.0f, 0.01f, 0.0f});
    auto discMaterial = engine::Material::Create("Lit", "Turntable");
    discMaterial->SetMainColor({0.22f, 0.23f, 0.27f, 1.0f});
    discMaterial->SetFloat("_Smoothness", 0.5f);
    engine::MeshRenderer::Attach(turntable, engine::MeshBuilder::Cylinder(3.1f, 0.04f, 48), discMaterial);
    GameObject& ring = GameObject::Create("Ring");
    ring.transform().SetParent(&turntable.transform(), false);
    auto ringMaterial = engine::Material::Create("Unlit", "Turntable Ring");
    ringMaterial->SetMainColor(UIKit::Style().Accent);
    // The ring is slightly wider than the disc (3.2 against 3.1) and thinner (0.02 against 0.04),
    // so just its rim shows, as an unlit line in the accent colour.
    engine::MeshRenderer::Attach(ring, engine::MeshBuilder::Cylinder(3.2f, 0.02f, 48), ringMaterial);
}

// Plain pointers to objects that belong to the scene; nothing here frees them.
struct Scene3D {
    GameObject* carPosition;
    CameraInMainMenu* camera;
};

// Builds the stage first, then the object that the car will stand on and the camera that looks at
// it. The car itself is not created here: Build puts a MainMenuCar on carPosition for that.
Scene3D CarAndCamera() {
    Stage();
    GameObject& carPosition = GameObject::Create("CarPosition");
    carPosition.transform().SetRotation(glm::angleAxis(glm::radians(-25.0f), Vector3(0, 1, 0)));
    auto& turn = carPosition.AddComponent<CameraRotator>();
    turn.AutoSpeed = 8.0f;

    GameObject& cameraObject = GameObject::Create("Menu Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 38.0f;
    camera.backgroundColor = {0.04f, 0.05f, 0.08f, 1.0f};
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    // The car stands right of centre, leaving the left to the title and the buttons.
    cameraObject.transform().SetPosition({-3.6f, 2.1f, 8.6f});
    cameraObject.transform().LookAt({1.7f, 0.55f, 0.0f});

    // On the car screen the camera comes closer, the car left of centre beside the panel.
    GameObject& pose = GameObject::Create("CarSelectPose");
    pose.transform().SetPosition({-4.4f, 1.7f, 5.6f});
    pose.transform().LookAt({-0.2f, 0.45f, 0.0f});
    // The object is switched off while the component is added, which holds back its Awake until
    // the object is active again. By then PositionInSelectCarMenu is set; without this, Awake
    // would run before the pose is known.
    cameraObject.SetActive(false);
    auto& menuCamera = cameraObject.AddComponent<CameraInMainMenu>();
    menuCamera.PositionInSelectCarMenu = &pose;
    cameraObject.SetActive(true);
    return {&carPosition, &menuCamera};
}

void Header(GameObject& canvas) {
    const UIStyle& style = UIKit::Style();
    GameObject& header = GameObject::Create("Header");
    UIKit::Place(header, canvas, kTop, {0.0f, 0.0f}, {0.0f, kHeaderHeight});
    auto* rect = header.GetComponent<engine::RectTransform>();
    // Place anchors the header to one point with a width of 0. Spreading the anchors from the left
    // edge to the right turns that 0 into the full canvas width, while the height stays
    // kHeaderHeight.
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    engine::Image& shade = header.AddComponent<engine::Image>();
    shade.gradient = true;
    shade.color = {0.02f, 0.02f, 0.04f, 0.0f};
    shade.gradientTop = {0.02f, 0.02f, 0.04f, 0.75f};
    // The shade covers the whole strip and is created after the windows, so it must let clicks
    // through to whatever lies under it.
    shade.raycastTarget = false;
    auto& balances = header.AddComponent<BalanceHeader>();
    // The pills line up from the right edge, each 226 further left than the one before: 0, 226 and
    // 452 in from the margin. A wider pill needs a larger step in both later offsets.
    const float y = -style.Margin - 2.0f;
    balances.Coins =
        &MenuWidgets::BalancePill(header, "Coins", MenuWidgets::Icon::Coin, kTopRight, {-style.Margin, y});
    balances.GoldBars = &MenuWidgets::BalancePill(header, "GoldBars", MenuWidgets::Icon::GoldBar, kTopRight,
                                                  {-style.Margin - 226.0f, y});
    balances.Spins = &MenuWidgets::BalancePill(header, "Spins", MenuWidgets::Icon::Spin, kTopRight,
                                               {-style.Margin - 452.0f, y});
}

// Builds the first window: title and tagline at the top left, three plain buttons along the bottom
// left and the large START at the bottom right. It also creates the achievements object, through
// AddToMenu, so a second call would add a second one.
MainMenuUI& MainWindow(GameObject& canvas) {
    const UIStyle& style = UIKit::Style();
    const float m = style.Margin;
    GameObject* body = nullptr;
    auto& window = MakeWindow<MainMenuUI>(canvas, "MainWindow", body);
    engine::Text& title = UIKit::Label(*body, "Title", "KESTOVA", style.BigNumberSize * 1.5f, kTopLeft,
                                       {m + 8.0f, -m - 4.0f}, {560.0f, 110.0f});
    title.alignment = engine::TextAnchor::MiddleLeft;
    engine::Text& line = UIKit::Label(*body, "Tagline", "DRIFT THROUGH TRAFFIC. WIN THE ROAD.",
                                      style.BodySize, kTopLeft, {m + 12.0f, -m - 112.0f}, {620.0f, 36.0f});
    line.alignment = engine::TextAnchor::MiddleLeft;
    line.color = style.TextDim;

    engine::Button& settings =
        UIKit::Button(*body, "SettingsButton", "SETTINGS", false, kBottomLeft, {m, m}, {230.0f, 0.0f});
    engine::Button& leaderboard = UIKit::Button(*body, "LeaderboardButton", "LEADERBOARDS", false,
                                                kBottomLeft, {m + 230.0f + style.Gap, m}, {270.0f, 0.0f});
    // The 500 is the sum of the widths of the two buttons to the left, 230 and 270, and a gap
    // follows each of them. Changing either width means changing this offset too.
    engine::Button& quit = UIKit::Button(*body, "QuitButton", "QUIT", false, kBottomLeft,
                                         {m + 500.0f + 2.0f * style.Gap, m}, {160.0f, 0.0f});
    engine::Button& start =
        UIKit::Button(*body, "ContinueButton", "START", true, kBottomRight, {-m, m}, {380.0f, 140.0f});
    // The label is a child that UIKit::Button makes, so it is looked up from the button's object
    // to be enlarged.
    start.gameObject().GetComponentInChildren<engine::Text>()->fontSize = style.NumberSize;
    auto& pulse = start.gameObject().AddComponent<engine::Animator>();
    pulse.updateMode = engine::Animator::UpdateMode::UnscaledTime;
    pulse.SetController(Asset<engine::AnimatorController>("UI/Menus/StartPulse"));
    window.SettingsButton = &settings;
    window.ContinueButton = &start;
    // The click handler outlives this function, so it holds a Ref and tests it when the button is
    // pressed rather than keeping the local reference.
    engine::Ref<MainMenuUI> target(&window);
    quit.onClick.AddListener("quit", [target] {
        if (target) target->Quit();
    });
    // The achievements' triggers and back-award live with the menu; the button opens the play
    // services' leaderboards.
    AchievementsBuilder::BindLeaderboardButton(leaderboard, AchievementsBuilder::AddToMenu());
    // Gives keyboard or gamepad navigation its starting point in this window.
    window.gameObject().GetComponent<engine::NavigationScope>()->firstSelected = &start;
    return window;
}

ModeMenuUI& ModeWindow(GameObject& canvas) {
    GameObject* body = nullptr;
    auto& window = MakeWindow<ModeMenuUI>(canvas, "ModeWindow", body);
    Heading(*body, "CHOOSE A MODE");
    // The cards stand 370 apart around the centre. The last argument is true for the career card
    // alone; the other two announce modes that are still to come, and Build links a next window
    // for the career mode only.
    window.CarrerModeButton = &MenuWidgets::ModeCard(
        *body, "CarrerModeButton", "CAREER", "WIN TROPHIES, OPEN TRACKS AND CARS", {-370.0f, -40.0f}, true);
    window.EventModeButton = &MenuWidgets::ModeCard(*body, "EventModeButton", "EVENTS",
                                                    "DAILY CHALLENGES. COMING SOON", {0.0f, -40.0f}, false);
    window.PracticeModeButton = &MenuWidgets::ModeCard(*body, "PracticeModeButton", "PRACTICE",
                                                       "CUSTOM RACES. COMING SOON", {370.0f, -40.0f}, false);
    window.gameObject().GetComponent<engine::NavigationScope>()->firstSelected =
        window.CarrerModeButton.get();
    return window;
}

// A sideways list under the heading: viewport (mask, scroll view) and its content.
engine::ScrollRect& List(GameObject& body, float tileHeight, GameObject*& content) {
    const UIStyle& style = UIKit::Style();
    GameObject& viewport = GameObject::Create("Scroll");
    auto& rect = UIKit::Stretch(viewport, body);
    // Inset: the header's height at the top, a margin at the foot.
    const float top = kHeaderHeight + 16.0f, bottom = style.Margin;
    // With a margin of 40 the insets are 148 at the top and 40 at the foot: the viewport becomes
    // 188 shorter than the window and its centre moves down by 54, which puts both edges exactly
    // on their insets. Size and position have to change together.
    rect.sizeDelta = {0.0f, -(top + bottom)};
    rect.anchoredPosition = {0.0f, (bottom - top) * 0.5f};
    auto& hit = viewport.AddComponent<engine::Image>();  // takes the drags between tiles
    hit.color = {0.0f, 0.0f, 0.0f, 0.0f};
    viewport.AddComponent<engine::RectMask>();
    auto& scroll = viewport.AddComponent<engine::ScrollRect>();
    scroll.vertical = false;
    GameObject& inner = GameObject::Create("Content");
    // The content starts with no width. The caller has to widen it to fit its tiles, or there is
    // nothing to scroll: CategoryWindow does so after its loop, TrackWindow with each tile it
    // makes.
    auto& contentRect = UIKit::Place(inner, viewport, kTopLeft, {0.0f, 0.0f}, {0.0f, tileHeight});
    scroll.content = &contentRect;
    auto& follow = viewport.AddComponent<ScrollSelectionIntoView>();
    follow.Scroll = &scroll;
    content = &inner;
    return scroll;
}

SelectCategoryMenuUI& CategoryWindow(GameObject& canvas) {
    const UIStyle& style = UIKit::Style();
    GameObject* body = nullptr;
    auto& window = MakeWindow<SelectCategoryMenuUI>(canvas, "CategoryWindow", body);
    Heading(*body, "CAREER");
    GameObject* content = nullptr;
    window.Scroll = &List(*body, MenuWidgets::kCategoryTileHeight, content);
    window.OnSelectCategory.Load(kSelectCategory);
    // Runs along the row as the left edge of the next tile. After n tiles it is the margin plus n
    // times the tile width and one and a half gaps.
    float x = style.Margin;
    const std::vector<TrackCategory*> categories = TrackCategories::All();
    for (TrackCategory* category : categories) {
        CategoryPanelUI& tile = MenuWidgets::CategoryTile(*content, category->name(), x);
        // A tile gets its category and a pointer back to this window, and is listed in Tiles in
        // the order in which TrackCategories returns them.
        tile.Category = category;
        tile.Menu = &window;
        tile.OnUnlockCategory.Load("UI/Menus/OnUnlockCategory");
        window.Tiles.emplace_back(&tile);
        x += MenuWidgets::kCategoryTileWidth + style.Gap * 1.5f;
    }
    // The loop leaves x past the last tile and its gap, so adding a margin closes the row on the
    // right. With no categories the content is just two margins wide.
    content->GetComponent<engine::RectTransform>()->sizeDelta = {x + style.Margin,
                                                                 MenuWidgets::kCategoryTileHeight};
    return window;
}

SelectTrackMenuUI& TrackWindow(GameObject& canvas) {
    const UIStyle& style = UIKit::Style();
    GameObject* body = nullptr;
    auto& window = MakeWindow<SelectTrackMenuUI>(canvas, "TrackWindow", body);
    Heading(*body, "CHOOSE A TRACK");
    GameObject* content = nullptr;
    window.Scroll = &List(*body, MenuWidgets::kTrackTileHeight, content);
    window.Scrollable = content;
    // Held as a Ref because the function stored in TileTemplate is kept by the window and runs
    // after TrackWindow has returned.
    engine::Ref<engine::RectTransform> contentRect(content->GetComponent<engine::RectTransform>());
    // No track tile is made here. The window receives a factory to call with a parent and an
    // index, and the factory also resizes the list.
    window.TileTemplate = [contentRect](GameObject& parent, int index) -> TrackPanelUI& {
        TrackPanelUI& tile = MenuWidgets::TrackTile(parent, index);
        // The list grows with its tiles.
        if (contentRect)
            contentRect->sizeDelta = {
                // The width follows the index of the tile made last: index 2 gives two margins and
                // room for three tiles with their gaps. Tiles must therefore be made in rising
                // order, since a lower index made later would shrink the list again.
                UIKit::Style().Margin * 2.0f + static_cast<float>(index + 1) *
                                                   (MenuWidgets::kTrackTileWidth + UIKit::Style().Gap * 1.5f),
                MenuWidgets::kTrackTileHeight};
        return tile;
    };
    (void)style;
    return window;
}

SelectCarMenuUI& CarWindow(GameObject& canvas, GameObject& scene) {
    const UIStyle& style = UIKit::Style();
    const float m = style.Margin;
    GameObject* body = nullptr;
    auto& window = MakeWindow<SelectCarMenuUI>(canvas, "CarWindow", body);
    window.Cars = SelectCar::Instance();
    window.OnSelectCar.Load("UI/Menus/OnSelectCar");
    window.OnUnlockCar.Load("UI/Menus/OnUnlockCar");
    window.OnBuyCar.Load("UI/Menus/OnBuyCar");
    // The filter sits on the scene's logic object and not on the window, so switching the window's
    // object off does not switch the filter off.
    window.TierFilter = &scene.AddComponent<TierFilter>();

    // Name, tier and pager at the lower left, over the car's shadow.
    engine::Image& tier =
        UIKit::Panel(*body, "TierBackground", kBottomLeft, {m, m + 150.0f}, {150.0f, 44.0f});
    tier.cornerRadius = style.SmallRadius;
    tier.outlineWidth = 0.0f;
    window.TierBackground = &tier;
    engine::Text& tierLabel = UIKit::Label(tier.gameObject(), "TierLabel", "", style.CaptionSize, kCentre,
                                           {0.0f, 0.0f}, {146.0f, 40.0f});
    tierLabel.outline = false;
    window.TierLabel = &tierLabel;
    engine::Text& pager = UIKit::Label(*body, "CarsPager", "", style.BodySize, kBottomLeft,
                                       {m + 166.0f, m + 150.0f}, {120.0f, 44.0f});
    pager.alignment = engine::TextAnchor::MiddleLeft;
    pager.color = style.TextDim;
    window.CarsPager = &pager;
    engine::Text& name =
        UIKit::Label(*body, "CarName", "", style.BigNumberSize, kBottomLeft, {m, m + 60.0f}, {700.0f, 84.0f});
    name.alignment = engine::TextAnchor::MiddleLeft;
    window.CarName = &name;
    // The lower left is stacked by hand above the margin: this row spans 10 to 54, the car's name
    // 60 to 144, and the tier badge with the pager starts at 150. A taller row has to push up
    // those above it.
    GameObject& unlockInfo = GameObject::Create("UnlockInfo");
    UIKit::Place(unlockInfo, *body, kBottomLeft, {m, m + 10.0f}, {700.0f, 44.0f});
    engine::Text& unlockCaption = UIKit::Label(unlockInfo, "Caption", "UNLOCKS IN", style.BodySize, kLeft,
                                               {0.0f, 0.0f}, {170.0f, 40.0f});
    unlockCaption.alignment = engine::TextAnchor::MiddleLeft;
    unlockCaption.color = style.TextDim;
    engine::Text& required = UIKit::Label(unlockInfo, "UnlockRequired", "", style.BodySize, kLeft,
                                          {176.0f, 0.0f}, {500.0f, 40.0f});
    required.alignment = engine::TextAnchor::MiddleLeft;
    required.color = style.Warning;
    window.UnlockInfo = &unlockInfo;
    window.UnlockRequired = &required;

    // Paging arrows either side of the car.
    auto arrow = [&](const char* objectName, engine::Image::Shape shape, Vector2 anchor,
                     float x) -> engine::Button& {
        engine::Button& button =
            UIKit::Button(*body, objectName, "", false, anchor, {x, 40.0f}, {120.0f, 120.0f});
        // Half of the button's 120 by 120 size, which rounds the box into a full circle.
        button.gameObject().GetComponent<engine::Image>()->cornerRadius = 60.0f;
        GameObject& glyph = GameObject::Create("Arrow");
        UIKit::Place(glyph, button.gameObject(), kCentre, {0.0f, 0.0f}, {44.0f, 44.0f});
        auto& image = glyph.AddComponent<engine::Image>();
        image.shape = shape;
        // The glyph lies on top of the button and must not catch the clicks meant for it.
        image.raycastTarget = false;
        return button;
    };
    window.PrevCarButton = &arrow("PrevCarButton", engine::Image::Shape::ArrowLeft, kLeft, m);
    // The right-hand column is 400 wide, so the extra 416 puts this arrow 16 to the left of it
    // instead of on top of it.
    window.NextCarButton = &arrow("NextCarButton", engine::Image::Shape::ArrowRight, kRight, -m - 416.0f);

    // The right-hand column: the car's parameters over START.
    engine::Image& params =
        UIKit::Panel(*body, "ParamsPanel", kTopRight, {-m, -kHeaderHeight - 8.0f}, {400.0f, 330.0f});
    // Build looks this panel up by its object name, "ParamsPanel", and skips the parameters when
    // the lookup finds nothing, so the name must match in both places.
    params.raycastTarget = false;
    UIKit::Label(params.gameObject(), "Title", "PERFORMANCE", style.CaptionSize, kTop, {0.0f, -14.0f},
                 {360.0f, 30.0f})
        .color = style.TextDim;

    GameObject& startInfo = GameObject::Create("StartInfo");
    // START is 140 high and begins at the margin, so 158 leaves 18 between its top and these two
    // lines of text.
    UIKit::Place(startInfo, *body, kBottomRight, {-m, m + 158.0f}, {400.0f, 60.0f});
    engine::Text& categoryTier =
        UIKit::Label(startInfo, "StartCategoryTier", "", style.BodySize, kTop, {0.0f, 0.0f}, {400.0f, 30.0f});
    categoryTier.color = style.Warning;
    engine::Text& carTier = UIKit::Label(startInfo, "StartCarTier", "", style.CaptionSize, {0.5f, 0.0f},
                                         {0.0f, 0.0f}, {400.0f, 28.0f});
    carTier.color = style.TextDim;
    window.StartInfo = &startInfo;
    window.StartCategoryTier = &categoryTier;
    window.StartCarTier = &carTier;

    engine::Button& start =
        UIKit::Button(*body, "StartGameButton", "START", true, kBottomRight, {-m, m}, {400.0f, 140.0f});
    window.StartGameButton = &start;
    window.StartGameLabel = start.gameObject().GetComponentInChildren<engine::Text>();
    window.StartGameLabel->fontSize = style.NumberSize;
    auto& pulse = start.gameObject().AddComponent<engine::Animator>();
    pulse.updateMode = engine::Animator::UpdateMode::UnscaledTime;
    pulse.SetController(Asset<engine::AnimatorController>("UI/Menus/StartPulse"));
    window.StartGameAnimator = &pulse;
    // Takes the same corner, offset and size as START, so the two buttons cover the same spot and
    // a change to one rectangle belongs in the other as well.
    window.UnlockButton = &MenuWidgets::CarUnlockButton(*body, kBottomRight, {-m, m}, {400.0f, 140.0f});
    window.gameObject().GetComponent<engine::NavigationScope>()->firstSelected = &start;
    return window;
}

UI::SettingsUI& SettingsWindow(GameObject& canvas) {
    const UIStyle& style = UIKit::Style();
    GameObject* body = nullptr;
    auto& window = MakeWindow<UI::SettingsUI>(canvas, "SettingsWindow", body);
    Heading(*body, "SETTINGS");
    // One margin is added on every side of the settings screen's own size, so the panel frames the
    // content and follows it if kSize changes.
    const Vector2 size = UI::SettingsScreen::kSize + Vector2{2.0f, 2.0f} * style.Margin;
    engine::Image& panel = UIKit::Panel(*body, "Content", kCentre, {0.0f, -40.0f}, size);
    panel.raycastTarget = false;
    UI::SettingsScreen::Build(window, panel.gameObject());
    return window;
}

}  // namespace

// Puts the scene together in dependency order: the stage and the logic object come first because
// CarWindow and the later components need them, then the windows, then the links between them. The
// WindowsController is switched on last, once everything it points to exists.
void MainMenuScene::Build(engine::Scene&) {
    const Scene3D world = CarAndCamera();
    GameObject& logic = GameObject::Create("Menu");

    GameObject& canvas = UIKit::Canvas("Canvas", 0);
    MainMenuUI& main = MainWindow(canvas);
    ModeMenuUI& mode = ModeWindow(canvas);
    SelectCategoryMenuUI& category = CategoryWindow(canvas);
    SelectTrackMenuUI& track = TrackWindow(canvas);
    SelectCarMenuUI& car = CarWindow(canvas, logic);
    UI::SettingsUI& settings = SettingsWindow(canvas);
    Header(canvas);
    const float m = UIKit::Style().Margin;
    // Belongs to the canvas and not to a window, so one button serves them all; the controller
    // receives its object below and handles its clicks.
    engine::Button& back =
        UIKit::Button(canvas, "BackButton", "BACK", false, kTopLeft, {m, -6.0f}, {160.0f, 0.0f});

    // These links can be set only now that all the windows exist. They form the path from main to
    // mode, category, track and car, with settings as a side branch from main.
    main.NextWindow = &mode;
    main.SettingsWindow = &settings;
    mode.CarrerModeWindow = &category;
    category.TrackMenu = &track;
    track.SelectCarWindow = &car;

    // MainMenuCar uses the same SelectCar instance and the same OnSelectCar path as the car
    // window, so a car picked there is the one shown on the stage.
    auto& menuCar = world.carPosition->AddComponent<MainMenuCar>();
    menuCar.CarPosition = world.carPosition;
    menuCar.Cars = SelectCar::Instance();
    menuCar.OnSelectCar.Load("UI/Menus/OnSelectCar");
    // The car screen's parameters, under its PERFORMANCE title.
    if (engine::Transform* params = car.gameObject().transform().Find("ParamsPanel"))
        CarParamsPanel::Build(params->gameObject(), &menuCar);

    // The chosen category reaches the car screen's tier filter whichever way it was chosen.
    auto& listener = logic.AddComponent<EventListeners::TrackCategoryListener>(
        Asset<Events::TrackCategoryEvent>(kSelectCategory));
    // The listener lives on the logic object, so it does not depend on the car window's object
    // being active when a category is chosen.
    listener.Callbacks.AddPersistent(&car, &SelectCarMenuUI::SetCategory);

    // Before the window controller's first frame: it may open on the track screen.
    auto& init = logic.AddComponent<InitMainMenu>();
    init.TrackMenu = &track;
    init.OnSelectCategory.Load(kSelectCategory);

    GameObject& controllerObject = GameObject::Create("Windows");
    // Kept inactive while its fields are filled, as with the camera: its Awake waits for the
    // SetActive(true) below and then finds the windows and the back button in place.
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<WindowsController>();
    controller.MainWindow = &main;
    controller.ModeWindow = &mode;
    controller.CategoryWindow = &category;
    controller.TrackWindow = &track;
    controller.BackButton = &back.gameObject();
    controllerObject.SetActive(true);
    // Captured as a Ref for the same reason as the quit handler's target: the click comes long
    // after Build has returned.
    engine::Ref<WindowsController> windows(&controller);
    back.onClick.AddListener("back", [windows] {
        if (windows) windows->OnBack();
    });
    (void)world.camera;
}

}  // namespace kestova::scenes

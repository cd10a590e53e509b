/*
 * Runs one full-screen advert from Open to Close. Open builds the widgets and takes the screen;
 * the engine then drives OverlayFrame, which adds up run time, raises Earned, refreshes the
 * widgets and closes when the viewer setting says so. The clock is `elapsed_` measured against
 * `countdown_`, and the countdown text, the close button and the reward all derive from it. An
 * object shows one advert only: once closed it cannot be opened again.
 */
#include "platform/AdvertOverlay.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationScope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {

namespace {

// The run time the countdown may fall short by and still count as run out (float frame deltas).
constexpr double kSlack = 1e-4;

// Sets only position and size; callers that need other anchors or another pivot change them on the
// returned rect.
engine::RectTransform& Place(engine::GameObject& object, engine::GameObject& parent, engine::Vector2 at,
                             engine::Vector2 size) {
    object.transform().SetParent(&parent.transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
}

engine::Text& Label(engine::GameObject& parent, const char* name, const std::string& text, engine::Vector2 at,
                    engine::Vector2 size, float fontSize, engine::Color colour) {
    engine::GameObject& object = engine::GameObject::Create(name);
    Place(object, parent, at, size);
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = colour;
    // Text takes no touches, so a press on the word \"Close\" reaches the button under it.
    label.raycastTarget = false;
    return label;
}

}  // namespace

AdvertOverlay::AdvertOverlay(std::string title, double countdownSeconds, bool rewarded, AdvertViewer viewer)
    : title_(std::move(title)), countdown_(countdownSeconds), rewarded_(rewarded), viewer_(viewer) {}

// The overlay may outlive the engine, in which case the widgets are not touched. Destroying an
// open overlay gives the screen back without calling Closed.
AdvertOverlay::~AdvertOverlay() {
    if (engine::Engine* engine = engine::Engine::TryCurrent()) {
        engine->HideOverlay(*this);
        if (root_) engine::GameObject::Destroy(*root_);
    }
}

bool AdvertOverlay::Open() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    // `closed_` makes the object single-use. Suspended frames mean an overlay already holds the
    // screen, and the check comes before Build so that a refusal leaves no widgets behind.
    if (open_ || closed_ || engine == nullptr || engine->framesSuspended()) return false;
    Build();
    engine->ShowOverlay(*this);
    open_ = true;
    Refresh();
    return true;
}

void AdvertOverlay::Close() {
    if (!open_) return;
    // The flags change before any outside call, so a nested Close returns at once and Closed is
    // raised a single time. Closed itself comes last, after the screen is given back.
    open_ = false;
    closed_ = true;
    if (root_) {
        // Hidden at once: the suspended frame that closes still draws, and destroys wait for an
        // ordinary frame.
        root_->SetActive(false);
        engine::GameObject::Destroy(*root_);
    }
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->HideOverlay(*this);
    if (Closed) Closed();
}

double AdvertOverlay::Remaining() const {
    return std::max(0.0, countdown_ - elapsed_);
}

std::string AdvertOverlay::CountdownText() const {
    const double remaining = countdown_ - elapsed_;
    if (remaining <= kSlack) return {};
    // Taking off the slack before rounding up keeps float error from showing a second too many:
    // 4.5 left shows \"5\", but 4.00005 left shows \"4\" rather than \"5\".
    return std::to_string(static_cast<long long>(std::ceil(remaining - kSlack)));
}

bool AdvertOverlay::CloseShown() const {
    return rewarded_ || Remaining() <= kSlack;
}

void AdvertOverlay::OverlayFrame(float runDeltaTime) {
    if (!open_) return;
    elapsed_ += runDeltaTime;
    // Uses the same slack as CountdownText and CloseShown, so the reward, the empty countdown and
    // an interstitial's close button arrive in the same frame.
    const bool ended = countdown_ - elapsed_ <= kSlack;
    if (ended && rewarded_ && !earned_) {
        // Set before the callback, so the reward is raised once and IsEarned is already true
        // inside the handler. This step precedes the closing below, so Earned comes before Closed.
        earned_ = true;
        if (Earned) Earned();
    }
    Refresh();
    // Skip closes a rewarded video on its first frame, since its close button is there throughout;
    // the reward is then earned only if the countdown ended in that frame. Manual leaves closing
    // to the button.
    const bool closeNow = viewer_ == AdvertViewer::Skip    ? CloseShown()
                          : viewer_ == AdvertViewer::Watch ? ended
                                                           : false;
    if (closeNow) Close();
}

void AdvertOverlay::Refresh() {
    if (countdownText_) {
        const std::string count = CountdownText();
        countdownText_->text = !count.empty() ? count : rewarded_ ? "Reward earned" : "Advert over";
    }
    // SetActive is called only when the state differs, not on every frame.
    if (closeButton_ && closeButton_->activeSelf() != CloseShown()) closeButton_->SetActive(CloseShown());
}

// Creates the widgets and keeps references to the root, the countdown text and the close button,
// the three that change later. Texts and visibility that depend on time are left to the Refresh
// that Open calls next.
void AdvertOverlay::Build() {
    using engine::GameObject;
    GameObject& root = GameObject::Create(kRootName);
    GameObject::DontDestroyOnLoad(root);
    root.AddComponent<engine::Canvas>().sortOrder = kSortOrder;
    root.AddComponent<engine::CanvasScaler>();
    // The keys go to the advert, not to the window beneath it.
    root.AddComponent<engine::NavigationScope>();
    root_ = engine::Ref<GameObject>(&root);

    // Dark and full screen; it takes every touch the close button does not.
    GameObject& shade = GameObject::Create("Shade");
    auto& shadeRect = Place(shade, root, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Anchors at opposite corners with a zero size stretch the shade over its whole parent.
    shadeRect.anchorMin = {0.0f, 0.0f};
    shadeRect.anchorMax = {1.0f, 1.0f};
    shade.AddComponent<engine::Image>().color = {0.02f, 0.02f, 0.035f, 1.0f};

    const engine::Color white{0.95f, 0.95f, 0.97f, 1.0f};
    Label(root, "Title", title_, {0.0f, 250.0f}, {1100.0f, 80.0f}, 52.0f, white);

    GameObject& stage = GameObject::Create("Advert");
    Place(stage, root, {0.0f, -10.0f}, {720.0f, 360.0f});
    auto& stageImage = stage.AddComponent<engine::Image>();
    stageImage.shape = engine::Image::Shape::RoundedBox;
    stageImage.cornerRadius = 24.0f;
    stageImage.color = {0.10f, 0.11f, 0.16f, 1.0f};
    stageImage.outlineWidth = 3.0f;
    stageImage.outlineColor = {0.30f, 0.34f, 0.45f, 1.0f};
    stageImage.raycastTarget = false;
    Label(stage, "Caption", rewarded_ ? "Test video" : "Test advert", {0.0f, 90.0f}, {680.0f, 60.0f}, 36.0f,
          {0.65f, 0.68f, 0.78f, 1.0f});
    countdownText_ = engine::Ref<engine::Text>(
        &Label(stage, "Countdown", "", {0.0f, -40.0f}, {680.0f, 140.0f}, 96.0f, white));

    GameObject& close = GameObject::Create(kCloseName);
    auto& closeRect = Place(close, root, {-40.0f, -40.0f}, {190.0f, 80.0f});
    // Anchors and pivot share one corner, so the position of -40, -40 puts the button 40 units in
    // from both edges at any screen size.
    closeRect.anchorMin = closeRect.anchorMax = {1.0f, 1.0f};
    closeRect.pivot = {1.0f, 1.0f};
    auto& closeImage = close.AddComponent<engine::Image>();
    closeImage.shape = engine::Image::Shape::RoundedBox;
    closeImage.cornerRadius = 16.0f;
    closeImage.color = {0.85f, 0.87f, 0.92f, 1.0f};
    auto& button = close.AddComponent<engine::Button>();
    // A press takes the same path as an automatic close. It gives no reward by itself: only
    // OverlayFrame raises Earned.
    button.onClick.AddListener(engine::CallbackOp("close"), [this] { Close(); });
    Label(close, "Label", "Close", {0.0f, 0.0f}, {170.0f, 60.0f}, 34.0f, {0.08f, 0.08f, 0.10f, 1.0f});
    closeButton_ = engine::Ref<GameObject>(&close);
}

}  // namespace platform

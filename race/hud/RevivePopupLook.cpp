/*
 * Builds the revive popup's interface in code and wires it to the popup's logic. Dress registers
 * the key frames, then lays a dimmed full-screen layer, a panel, the countdown ring and three
 * buttons under the popup's object. It adds the animator whose clips drive the popup, connects
 * each button to its method and finally hands the finished parts to the popup's fields. After that
 * the popup changes texts and button states itself, while ReviveCountdownRing follows its
 * remaining time.
 */
#include "race/hud/RevivePopupLook.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/hud/HudStyle.h"
#include "race/hud/HudWidgets.h"
#include "race/hud/PortraitLayout.h"
#include "race/hud/ReviveCountdownRing.h"
#include "race/hud/RevivePopup.h"

using engine::GameObject;
using engine::Image;
using engine::Vector2;
using S = HudStyle;

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr engine::Color kGold{1.0f, 0.80f, 0.20f, 1.0f};

// The key frames the popup's clips call, registered once for the process.
bool RegisterKeyFrames() {
    using engine::AnimationEvents;
    // A function-local static is initialised once, so later calls only return the stored result.
    // The chain stops at the first registration that returns false, leaving those after it undone.
    static const bool registered =
        AnimationEvents::Register<RevivePopup>("PauseTime", &RevivePopup::PauseTime) &&
        AnimationEvents::Register<RevivePopup>("StartCountdown", &RevivePopup::StartCountdown) &&
        AnimationEvents::Register<RevivePopup>("Revive", &RevivePopup::Revive) &&
        AnimationEvents::Register<RevivePopup>("ResumeTime", &RevivePopup::ResumeTime) &&
        AnimationEvents::Register<RevivePopup>("End", &RevivePopup::End);
    return registered;
}

// Makes a panel that takes taps and carries a Button. The accent pair of colours marks the main
// choice, and the disabled tint shows when RefreshInterface has switched a button off.
engine::Button& Choice(GameObject& parent, const char* name, Vector2 at, Vector2 size, bool accent) {
    Image& face = HudWidgets::Panel(parent, name, kCentre, at, size);
    face.raycastTarget = true;
    face.color = accent ? S::kAccent : engine::Color{0.12f, 0.13f, 0.16f, 0.94f};
    face.outlineColor = accent ? engine::Color{1.0f, 1.0f, 1.0f, 0.6f} : S::kPanelEdge;
    auto& button = face.gameObject().AddComponent<engine::Button>();
    button.colors.disabled = {0.45f, 0.45f, 0.45f, 0.6f};
    return button;
}

}  // namespace

// Meant to run once per popup, as every call adds another canvas, animator and set of widgets to
// the same object.
void RevivePopupLook::Dress(RevivePopup& popup) {
    RegisterKeyFrames();
    GameObject& root = popup.gameObject();
    if (root.GetComponent<engine::RectTransform>() == nullptr) root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>().sortOrder = kSortOrder;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = {S::kReferenceWidth, S::kReferenceHeight};
    scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    PortraitLayout::Attach(scaler);

    GameObject& dim = HudWidgets::Empty(root, "Dim", kCentre, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Stretching replaces the zero size given above, so the layer covers the whole canvas.
    dim.GetComponent<engine::RectTransform>()->StretchToParent();
    dim.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.6f};  // takes the taps meant for the HUD
    dim.AddComponent<engine::CanvasGroup>();
    Image& panel = HudWidgets::Panel(dim, "Panel", kCentre, {0.0f, 0.0f}, {560.0f, 560.0f});
    GameObject& p = panel.gameObject();
    HudWidgets::Label(p, "Title", "CRASHED!", {0.5f, 1.0f}, {0.0f, -18.0f}, {520.0f, 60.0f},
                      S::kNumberMedium);
    engine::Text& ask = HudWidgets::Label(p, "Question", "REVIVE AND KEEP YOUR SCORE?", {0.5f, 1.0f},
                                          {0.0f, -78.0f}, {520.0f, 30.0f}, S::kTextSmall);
    ask.color = S::kLabel;

    // The time left drains from the ring, over the faint track of the spent part.
    Image& spent = HudWidgets::Shape(p, "Countdown Track", kCentre, {0.0f, 88.0f}, {130.0f, 130.0f},
                                     Image::Shape::Ring, {1.0f, 1.0f, 1.0f, 0.16f});
    spent.ringThickness = 0.1f;
    // Same place, size and thickness as the track, so the two rings coincide and the track shows
    // wherever this one has drained.
    Image& ring = HudWidgets::Shape(p, "Countdown Ring", kCentre, {0.0f, 88.0f}, {130.0f, 130.0f},
                                    Image::Shape::Ring, S::kAccent);
    ring.ringThickness = 0.1f;
    ring.fillMethod = Image::FillMethod::Radial;
    // The "9" is only a first text; StartCountdown writes the offer's own number of seconds.
    engine::Text& count =
        HudWidgets::Label(p, "Countdown", "9", kCentre, {0.0f, 88.0f}, {130.0f, 90.0f}, S::kNumberLarge);

    // The buttons form a block 496 wide with gaps of 16. Pay covers -248 to -8 and the advert 8 to
    // 248, and the decline button spans both. Vertically the upper pair ends at -130 and decline
    // begins at -146. Change one size or offset and the others must follow.
    engine::Button& pay = Choice(p, "Pay", {-128.0f, -70.0f}, {240.0f, 120.0f}, true);
    // Icon and number side by side with a gap, the pair about the button's middle.
    Image& bar = HudWidgets::Shape(pay.gameObject(), "Gold Bar", kCentre, {-34.0f, 0.0f}, {52.0f, 30.0f},
                                   Image::Shape::RoundedBox, kGold);
    bar.cornerRadius = 5.0f;
    bar.outlineWidth = 2.0f;
    bar.outlineColor = {0.45f, 0.30f, 0.02f, 1.0f};
    engine::Text& price = HudWidgets::Label(pay.gameObject(), "Price", "0", kCentre, {68.0f, 0.0f},
                                            {120.0f, 56.0f}, S::kNumberSmall, engine::TextAnchor::MiddleLeft);

    engine::Button& watch = Choice(p, "Advert", {128.0f, -70.0f}, {240.0f, 120.0f}, false);
    // Laid out like the gold bar: the icon ends at -25 and the caption starts at -8.
    Image& screen = HudWidgets::Shape(watch.gameObject(), "Video", kCentre, {-52.0f, 0.0f}, {54.0f, 40.0f},
                                      Image::Shape::RoundedBox, S::kText);
    screen.cornerRadius = 8.0f;
    HudWidgets::Shape(screen.gameObject(), "Play", kCentre, {2.0f, 0.0f}, {18.0f, 20.0f},
                      Image::Shape::ArrowRight, {0.12f, 0.13f, 0.16f, 1.0f});
    HudWidgets::Label(watch.gameObject(), "Caption", "FREE", kCentre, {52.0f, 0.0f}, {120.0f, 56.0f},
                      S::kNumberSmall, engine::TextAnchor::MiddleLeft);

    engine::Button& decline = Choice(p, "Decline", {0.0f, -206.0f}, {496.0f, 120.0f}, false);
    engine::Text& no = HudWidgets::Label(decline.gameObject(), "Caption", "NO THANKS", kCentre, {0.0f, 0.0f},
                                         {460.0f, 50.0f}, S::kTextMedium);
    no.color = S::kLabel;

    auto& animator = root.AddComponent<engine::Animator>();
    // Unscaled like the popup's countdown, so the key frames that pause and resume the race do not
    // depend on the game's time scale.
    animator.updateMode = engine::Animator::UpdateMode::UnscaledTime;
    animator.SetController(engine::Resources::Load<engine::AnimatorController>("UI/Hud/RevivePopup"));

    // The handlers capture this reference and test it before each call, rather than holding a bare
    // pointer to the popup.
    engine::Ref<RevivePopup> self(&popup);
    pay.onClick.AddListener(&popup, "BuyRevive", [self] {
        if (self) self->BuyRevive();
    });
    watch.onClick.AddListener(&popup, "AdvertRevive", [self] {
        if (self) self->AdvertRevive();
    });
    decline.onClick.AddListener(&popup, "RejectRevive", [self] {
        if (self) self->RejectRevive();
    });

    auto& drain = ring.gameObject().AddComponent<ReviveCountdownRing>();
    drain.popup = &popup;
    drain.ring = &ring;

    popup.animator = &animator;
    popup.PayAccept = &pay;
    popup.AdAccept = &watch;
    popup.Reject = &decline;
    popup.Countdown = &count;
    popup.Price = &price;
}

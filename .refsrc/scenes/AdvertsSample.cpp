/*
 * Builds a small screen with two advert buttons over the test scene. One button asks the advert
 * manager for an interstitial and passes it the scene change as a continuation; the other plays a
 * rewarded video through the hub, which reports back through the listener methods. The scene
 * reloads itself, so what must outlast a reload sits in file-level variables, not in the
 * components.
 */
#include "scenes/AdvertsSample.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/TestScene.h"
#include "services/adverts/RaceAdverts.h"
#include "services/adverts/library/AdManager.h"
#include "services/adverts/library/Interstitial.h"
#include "services/adverts/library/RewardedVideoListener.h"
#include "services/adverts/library/RewardedVideoUnit.h"
#include "services/adverts/ui/AdvertsProvider.h"

namespace kestova::scenes {

namespace {

using engine::GameObject;

// Both live outside the components because a scene change builds those anew; as members they would
// start over with each reload.
int scenesChanged = 0;
bool waitSkipped = false;

// The sample's rewarded button: plays the video through the hub and shows the outcome.
class SampleRewardedButton : public engine::Component, public Fennmark::Adverts::RewardedVideoListener {
    ENGINE_COMPONENT(SampleRewardedButton)
public:
    engine::Ref<Orrindale::Kestova::UI::AdvertsProvider> Hub;
    engine::Ref<engine::Text> Status;
    engine::Ref<engine::Button> Button;
    std::string outcome;  // empty until an outcome came: then readiness is shown

    // Registers with the hub as a listener; OnDestroy takes the registration back, so the two must
    // stay paired.
    void Start() override {
        if (Hub) Hub->AddButton(*this);
        if (Button) Button->onClick.AddListener(this, &SampleRewardedButton::Play);
    }
    void OnDestroy() override {
        if (Hub) Hub->RemoveButton(*this);
    }
    void Update() override {
        // Refreshed each frame because readiness can change at any time; without a hub the button
        // stays disabled.
        if (Button) Button->interactable = Hub && Hub->IsReady();
        // The latest outcome wins over readiness, and nothing here clears it, so the readiness
        // text does not return until the scene is built again.
        if (Status)
            Status->text = !outcome.empty()        ? outcome
                           : Hub && Hub->IsReady() ? "Rewarded video: ready"
                                                   : "Rewarded video: loading";
    }
    void Play() {
        // Asked again at the click, since the button state dates from the last Update.
        if (Hub && Hub->IsReady()) Hub->PlayAdvert(*this);
    }
    void AdLoaded() override {
        Say(Hub && Hub->IsReady() ? "Rewarded video: ready" : "Rewarded video: none to show");
    }
    // Adds to the previous outcome instead of replacing it, so an earned reward stays readable:
    // "Rewarded video: earned coins x5" becomes "Rewarded video: earned coins x5, closed".
    void AdClosed() override { Say(outcome + ", closed"); }
    void AdCanceled() override { Say("Rewarded video: cancelled, no reward"); }
    void AdRewarded(const std::string& reward, double amount) override {
        // The amount is cut to a whole number for display: 2.9 shows as x2.
        Say("Rewarded video: earned " + reward + " x" + std::to_string(static_cast<int>(amount)));
    }
    void AdFailedToLoad() override { Say("Rewarded video: failed to load"); }
    // Nothing to do, as Update already refreshes the button and the status line each frame.
    void RefreshInterface() override {}

private:
    void Say(const std::string& text) {
        outcome = text;
        engine::Log::Info("AdvertsSample: " + text);
    }
};

// Skips the pacing wait once the scene opens, and runs the interstitial button.
class SampleInterstitial : public engine::Component {
    ENGINE_COMPONENT(SampleInterstitial)
public:
    engine::Ref<engine::Button> Button;

    void Start() override {
        // Once a run: after that the interstitials come at the game's own pace.
        auto* manager = engine::FindService<Fennmark::Adverts::AdManager>();
        if (manager != nullptr && !waitSkipped) {
            // Set only when a manager was found, so a scene opened without one leaves the skip for
            // a later opening.
            waitSkipped = true;
            manager->SkipWaiting();
        }
        if (Button) Button->onClick.AddListener(this, &SampleInterstitial::Change);
    }
    void Change() {
        auto* manager = engine::FindService<Fennmark::Adverts::AdManager>();
        // Captures nothing: the counter is at file level and the scene name is a constant, so the
        // callback stays valid even if this component is gone when it runs.
        auto load = [] {
            ++scenesChanged;
            engine::Log::Info("AdvertsSample: scene change " + std::to_string(scenesChanged) + " goes on");
            engine::Engine::Current().LoadScene(AdvertsSample::kSceneName);
        };
        // Without a manager the scene change runs directly, so the button still works with no
        // adverts service.
        if (manager == nullptr) {
            load();
            return;
        }
        manager->GetInterstitialAd(load).Show();
    }
};

// Parents the object before giving it a rectangle; the position and size are in canvas units
// relative to the parent.
engine::RectTransform& Place(GameObject& object, GameObject& parent, engine::Vector2 at,
                             engine::Vector2 size) {
    object.transform().SetParent(&parent.transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
}

engine::Text& Label(GameObject& parent, const char* name, const std::string& text, engine::Vector2 at,
                    engine::Vector2 size, float fontSize) {
    GameObject& object = GameObject::Create(name);
    Place(object, parent, at, size);
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.outline = true;
    // The text lets pointer input through; otherwise a caption lying over a button would catch the
    // press meant for the button's image.
    label.raycastTarget = false;
    return label;
}

// The name serves both as the object's name and as the visible caption.
engine::Button& MakeButton(GameObject& parent, const char* name, engine::Vector2 at) {
    GameObject& object = GameObject::Create(name);
    Place(object, parent, at, {320.0f, 110.0f});
    auto& image = object.AddComponent<engine::Image>();
    image.shape = engine::Image::Shape::RoundedBox;
    image.cornerRadius = 18.0f;
    image.color = {0.98f, 0.55f, 0.10f, 1.0f};
    auto& button = object.AddComponent<engine::Button>();
    Label(object, "Label", name, {0.0f, 0.0f}, {300.0f, 60.0f}, 34.0f);
    return button;
}

}  // namespace

int AdvertsSample::ScenesChanged() {
    return scenesChanged;
}

void AdvertsSample::Build(engine::Scene& scene) {
    BuildTestScene(scene);  // something under the adverts

    auto& preloader =
        GameObject::Create("RaceAdverts").AddComponent<Orrindale::Kestova::Adverts::RaceAdverts>();
    preloader.AdUnit = engine::Resources::Load<Fennmark::Adverts::RewardedVideoUnit>(kUnit);

    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    auto& hub = canvas.AddComponent<Orrindale::Kestova::UI::AdvertsProvider>();
    // The hub takes the preloader through its base type, so the pointer is converted here.
    hub.Adverts = engine::Ref<Orrindale::Kestova::Adverts::AdvertPreloader>(&preloader);

    Label(canvas, "Title", "Adverts", {0.0f, 250.0f}, {900.0f, 70.0f}, 52.0f);
    // Starts empty; the rewarded button's Update writes the text.
    engine::Text& status = Label(canvas, "Status", "", {0.0f, -200.0f}, {1100.0f, 60.0f}, 32.0f);

    auto& interstitial = canvas.AddComponent<SampleInterstitial>();
    // Centres at -220 and 220 with a width of 320 leave a gap of 120 between the two buttons.
    interstitial.Button = engine::Ref<engine::Button>(&MakeButton(canvas, "Interstitial", {-220.0f, 30.0f}));
    auto& rewarded = canvas.AddComponent<SampleRewardedButton>();
    rewarded.Hub = engine::Ref<Orrindale::Kestova::UI::AdvertsProvider>(&hub);
    rewarded.Status = engine::Ref<engine::Text>(&status);
    rewarded.Button = engine::Ref<engine::Button>(&MakeButton(canvas, "Rewarded", {220.0f, 30.0f}));
}

}  // namespace kestova::scenes

/*
 * Runs a scene change behind one persistent screen. LoadScene finds or creates the screen and
 * passes the request through the one-shot hook to Begin, which starts the load and the Run routine
 * that drives the bar, the activation and the fade. The object's active flag doubles as the busy
 * flag: Begin sets it, the end of Run clears it, and a request made in between is refused. The
 * hook lives in the engine's services, so it can be set before a screen exists.
 */
#include "ui/base/LoadingScreenUI.h"

#include <cmath>
#include <utility>

#include "core/balance/B.h"
#include "core/balance/ResourcesSettings.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/base/HintDisplay.h"
#include "ui/base/Hints.h"
#include "ui/base/LoadingScreen.h"
#include "ui/base/UIKit.h"
#include "ui/base/UIStyle.h"

namespace Orrindale::Kestova {

namespace {

struct LoadingState {
    LoadingScreenUI::Hook beforeLoadScene;
};

}  // namespace

LoadingScreenUI* LoadingScreenUI::Instance() {
    return engine::FindService<LoadingScreenUI>();
}

LoadingScreenUI::Hook& LoadingScreenUI::BeforeLoadScene() {
    return engine::Engine::Current().Services().Get<LoadingState>().beforeLoadScene;
}

void LoadingScreenUI::CheckDependencies() {
    IsAssigned(Fading, "Fading");
    IsAssigned(ProgressSlider, "ProgressSlider");
}

// The first screen to wake becomes the service and survives scene changes. A later one destroys
// its own object and leaves the registered screen in place.
void LoadingScreenUI::Awake() {
    BaseBehaviour::Awake();
    if (LoadingScreenUI* current = Instance(); current != nullptr && current != this) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    engine::Engine::Current().Services().Provide<LoadingScreenUI>(*this, this);
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

bool LoadingScreenUI::IsShown() const {
    return gameObject().activeSelf();
}

// Uses the template named in the resources settings when it exists and carries this component;
// otherwise builds the default look in code.
LoadingScreenUI& LoadingScreenUI::Create() {
    const GameBalance::ResourcesSettings* resources = B::ResourcesSettings();
    engine::GameObject* made = nullptr;
    if (resources != nullptr && !resources->LoadingScreenUI().empty())
        if (engine::GameObject* original = engine::Templates::Find(resources->LoadingScreenUI()))
            if (original->GetComponent<LoadingScreenUI>() != nullptr)
                made = &engine::Engine::Current().Instantiate(*original);
    if (made == nullptr) {
        made = &engine::GameObject::Create("LoadingScreen");
        Build(*made);
    }
    made->SetActive(true);  // wakes it, so it registers and becomes persistent
    LoadingScreenUI* screen = Instance();
    // Falls back to the new object's own component if waking it registered no screen.
    if (screen == nullptr) screen = made->GetComponent<LoadingScreenUI>();
    // Hidden again, since an active screen counts as a load in progress and LoadScene would refuse
    // the request that created it.
    screen->gameObject().SetActive(false);
    return *screen;
}

void LoadingScreenUI::LoadScene(const std::string& sceneName) {
    LoadingScreenUI* screen = Instance();
    if (screen == nullptr) screen = &Create();
    if (screen->IsShown()) {
        engine::Log::Error("Loading in process!");
        BeforeLoadScene() = nullptr;
        return;
    }
    // A hook may run the continuation much later, so it holds a Ref and checks it: if the screen
    // is gone by then, the load is dropped.
    engine::Ref<LoadingScreenUI> target(screen);
    Continuation proceed = [target, sceneName] {
        if (LoadingScreenUI* live = target.get()) live->Begin(sceneName);
    };
    // The hook is emptied before it is called, so a load started from inside it doesn't run the
    // same hook again.
    Hook hook = std::exchange(BeforeLoadScene(), nullptr);
    if (hook)
        hook(std::move(proceed));
    else
        proceed();
}

void LoadingScreenUI::Begin(const std::string& sceneName) {
    // Checked again because the screen stays hidden while a hook holds its continuation. Two
    // requests can both pass LoadScene's check, and the second to arrive here is refused.
    if (IsShown()) {
        engine::Log::Error("Loading in process!");
        return;
    }
    std::shared_ptr<engine::AsyncOperation> load = engine::Engine::Current().LoadSceneAsync(sceneName);
    if (!load) return;  // the engine has said which scene it lacks
    // Held back before the first frame of waiting, so the new scene can't appear until Run allows
    // it.
    load->SetAllowSceneActivation(false);
    gameObject().SetActive(true);
    routine_ = StartRoutine(Run(std::move(load)));
}

// The load is taken by value, so the routine shares ownership of it across every wait.
engine::Routine LoadingScreenUI::Run(std::shared_ptr<engine::AsyncOperation> load) {
    if (Fading) Fading->alpha = 1.0f;
    if (ProgressSlider) ProgressSlider->SetValue(0.0f);
    while (PreLoadWait()) co_await engine::NextFrame();
    while (!load->isDone()) {
        // Progress becomes a whole percentage: 0.456 shows as 46, and an exact 12.5 would show as
        // 12.
        if (ProgressSlider)
            ProgressSlider->SetValue(std::nearbyint(load->progress() * 100.0f));  // halves to even
        // Activation has to be allowed inside the loop, since the load can't finish while it is
        // held back.
        if (load->progress() >= 0.9f) load->SetAllowSceneActivation(true);
        co_await engine::NextFrame();
    }
    if (ProgressSlider) ProgressSlider->SetValue(100.0f);
    // With 0.5 s and frames of 0.1 s the opacity goes 1, 0.8, 0.6 and so on. A time of 0 skips the
    // loop, and with it the division. Unscaled time keeps the fade running while the game is
    // paused.
    float remaining = HideObjectsTime;
    while (remaining > 0.0f) {
        if (Fading) Fading->alpha = remaining / HideObjectsTime;
        co_await engine::NextFrame();
        remaining -= engine::Time::unscaledDeltaTime();
    }
    if (Fading) Fading->alpha = 0.0f;
    // Comes last, as it also lets the next load in.
    gameObject().SetActive(false);
}

// The root is switched off first, so components added beneath it don't wake until the whole screen
// is wired up and Create activates it.
LoadingScreenUI& LoadingScreenUI::Build(engine::GameObject& root) {
    const UIStyle& style = UIKit::Style();
    root.SetActive(false);
    engine::GameObject& canvas = UIKit::Canvas("Canvas", 20000);
    canvas.transform().SetParent(&root.transform());
    auto& fading = canvas.AddComponent<engine::CanvasGroup>();

    engine::GameObject& backdrop = engine::GameObject::Create("Backdrop");
    UIKit::Stretch(backdrop, canvas);
    auto& back = backdrop.AddComponent<engine::Image>();
    back.color = {0.03f, 0.035f, 0.05f, 1.0f};
    back.gradient = true;
    back.gradientTop = {0.09f, 0.10f, 0.14f, 1.0f};

    UIKit::Label(canvas, "Title", "LOADING", style.TitleSize, {0.5f, 0.5f}, {0.0f, 60.0f}, {600.0f, 60.0f});

    // The bar: a dark track and an accent fill, driven by a slider from 0 to 100.
    engine::GameObject& bar = engine::GameObject::Create("Progress");
    UIKit::Place(bar, canvas, {0.5f, 0.5f}, {0.0f, -10.0f}, {560.0f, 14.0f});
    auto& track = bar.AddComponent<engine::Image>();
    track.shape = engine::Image::Shape::RoundedBox;
    track.cornerRadius = 7.0f;
    track.color = style.Button;
    engine::GameObject& fillObject = engine::GameObject::Create("Fill");
    engine::RectTransform& fillRect = UIKit::Stretch(fillObject, bar);
    auto& fill = fillObject.AddComponent<engine::Image>();
    fill.shape = engine::Image::Shape::RoundedBox;
    fill.cornerRadius = 7.0f;
    fill.color = style.Accent;
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.minValue = 0.0f;
    slider.maxValue = 100.0f;
    slider.wholeNumbers = true;
    // The bar only displays progress; here and below, input is kept from moving it or being caught
    // by its images.
    slider.interactable = false;
    slider.fillRect = &fillRect;
    track.raycastTarget = false;
    fill.raycastTarget = false;

    engine::Text& tip = UIKit::Label(canvas, "Tip", "", style.BodySize, {0.5f, 0.0f},
                                     {0.0f, style.Margin * 3.0f}, {1100.0f, 80.0f});
    tip.color = style.TextDim;
    tip.wrap = true;
    // The tip line stays empty when there is no hints asset. HintDisplay acts on enable, so its
    // fields are set while the root is still inactive.
    if (Hints* hints = engine::Resources::Load<Hints>("UI/Hints")) {
        auto& display = tip.gameObject().AddComponent<HintDisplay>();
        display.Display = &tip;
        display.Format = "TIP: {0}";
        display.Database = hints;
    }

    // Adds the derived screen, whose PreLoadWait Run then asks; Awake registers it under the base
    // type, where Instance looks.
    auto& screen = root.AddComponent<LoadingScreen>();
    screen.Fading = &fading;
    screen.ProgressSlider = &slider;
    return screen;
}

}  // namespace Orrindale::Kestova

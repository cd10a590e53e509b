#include "race/hud/GameInGameMenu.h"

#include <functional>
#include <utility>

#include "car/GameMode.h"
#include "car/WorldLoading.h"
#include "car/camera/CameraController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "saves/PlayerProfile.h"
#include "services/adverts/library/AdManager.h"
#include "services/adverts/library/Interstitial.h"
#include "ui/base/LoadingScreenUI.h"

namespace UI {

void InGameMenu::Start() {
    ::InGameMenu::Start();
    Update();
}

void InGameMenu::Update() {
    ::InGameMenu::Update();
    if (!SetNextCameraButton) return;
    if (const CameraController* camera = CameraController::Instance()) {
        const bool allow = camera->AllowChange();
        if (SetNextCameraButton->gameObject().activeSelf() != allow)
            SetNextCameraButton->gameObject().SetActive(allow);
    }
}

void InGameMenu::OnApplicationPause(bool paused) {
    if (!leaving_) ::InGameMenu::OnApplicationPause(paused);
}

void InGameMenu::OnApplicationFocus(bool focused) {
    if (!leaving_) ::InGameMenu::OnApplicationFocus(focused);
}

int InGameMenu::MainMenuScreenAfter(int gameMode) {
    if (gameMode == static_cast<int>(GameMode::Event)) return 4;
    if (gameMode == static_cast<int>(GameMode::Custom)) return 3;
    return 1;
}

void InGameMenu::LoadSceneAfterAd(const std::string& name) {
    leaving_ = true;
    // The advert manager hands out its interstitial only when one is loaded and its interval has
    // passed, else one that closes at once; without adverts the load goes straight on.
    Orrindale::Kestova::LoadingScreenUI::BeforeLoadScene() = [](std::function<void()> continuation) {
        if (auto* adverts = engine::FindService<Fennmark::Adverts::AdManager>())
            adverts->GetInterstitialAd(std::move(continuation)).Show();
        else
            continuation();
    };
    Orrindale::Kestova::LoadingScreenUI::LoadScene(name);
}

void InGameMenu::RestartScene() {
    SetTimeScale(1.0f);
    LoadSceneAfterAd(ActiveSceneName());
}

void InGameMenu::Exit() {
    SetTimeScale(1.0f);
    // The menu's first screen before the load: a load outside a frame destroys this menu at once.
    const auto& profile = Orrindale::Kestova::Saves::PlayerProfile::CurrentProfile();
    if (profile && profile->InitialMainMenuScreen == 0)
        profile->InitialMainMenuScreen = MainMenuScreenAfter(WorldLoading::Current().GameMode);
    LoadSceneAfterAd(MainMenuSceneName);
}

}  // namespace UI

/*
 * Runs the race's pause cycle: Start binds the buttons, PauseGame opens the menu window and stops
 * time, and that window's disable callback resumes the race. Back presses, application pause and
 * focus loss all lead to PauseGame, but only until the race has ended. The global time scale
 * itself serves as the paused state, with no separate flag, so changing it elsewhere changes
 * whether PauseGame acts.
 */
#include "race/hud/InGameMenu.h"

#include <cmath>
#include <limits>

#include "car/camera/CameraController.h"
#include "car/handling/CarController.h"
#include "car/input/GameOptions.h"
#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "race/GameController.h"
#include "ui/base/Window.h"
#include "ui/base/WindowsController.h"

using Orrindale::Kestova::Window;

namespace {
bool TimeStandsStill() {
    const float s = engine::Time::timeScale();
    return std::fabs(s) < std::fmax(1e-6f * std::fabs(s), 8.0f * std::numeric_limits<float>::denorm_min());
}
}  // namespace

std::string InGameMenu::ActiveSceneName() {
    const engine::Scene* scene = engine::Engine::Current().activeScene();
    return scene ? scene->name() : std::string();
}

void InGameMenu::ActiveScreen(const std::string& name) {
    engine::Analytics::CustomEvent("ActiveScreen", {{"ScreenName", name}});
}

// Scale changes in this class go through here so that the audio mixer is updated after each one.
void InGameMenu::SetTimeScale(float scale) {
    engine::Time::SetTimeScale(scale);
    GameOptions::UpdateAudioMixer();
}

void InGameMenu::ShowPanels(bool paused) {
    if (Header) Header->gameObject().SetActive(paused);
    if (Footer) Footer->gameObject().SetActive(paused);
}

void InGameMenu::Start() {
    ShowPanels(false);
    engine::Ref<InGameMenu> self(this);
    auto bind = [&](const engine::Ref<engine::Button>& button, const char* op,
                    const std::function<void()>& fn) {
        // The listener checks its reference to the menu before calling fn, because several of the
        // bound functions hold a bare this.
        if (button)
            button->onClick.AddListener(this, op, [self, fn] {
                if (self) fn();
            });
    };
    bind(PauseButton, "PauseGame", [this] { PauseGame(); });
    bind(SetNextCameraButton, "SetNextCamera", [] {
        if (CameraController* camera = CameraController::Instance()) camera->SetNextCamera();
    });
    bind(RestartCarButton, "ResetPosition", [] {
        if (CarController* car = GameController::PlayerCar()) car->ResetPosition();
    });
    bind(ContinueButton, "OnBack", [this] {
        if (Windows) Windows->OnBack();
    });
    bind(SettingsButton, "OpenSettings", [this] {
        if (Windows) Windows->OpenWindow(InGameSettings.get());
    });
    // RestartScene and Exit are virtual, so these buttons run a derived menu's versions.
    bind(RestartButton, "RestartScene", [this] { RestartScene(); });
    bind(ExitButton, "Exit", [this] { Exit(); });
    if (InGameMainMenu) {
        InGameMainMenu->OnDisableAction = [self] {
            if (self) self->OnDisableMainMenu();
        };
    }
    ActiveScreen(ActiveSceneName());
}

void InGameMenu::OnDestroy() {
    // Drops the callback so that the window doesn't call back into a destroyed menu.
    if (InGameMainMenu) InGameMainMenu->OnDisableAction = nullptr;
}

void InGameMenu::Update() {
    if (engine::Input::backPressed() && !GameController::RaceIsEnded()) PauseGame();
}

void InGameMenu::OnApplicationPause(bool paused) {
    if (paused && !GameController::RaceIsEnded()) PauseGame();
}

void InGameMenu::OnApplicationFocus(bool focused) {
    if (!focused && !GameController::RaceIsEnded()) PauseGame();
}

void InGameMenu::PauseGame() {
    // Makes repeated requests harmless: losing focus and being paused by the system can both
    // arrive for one interruption, and only the first opens the window and reports the screen.
    if (TimeStandsStill()) return;
    ShowPanels(true);
    if (Windows) Windows->OpenWindow(InGameMainMenu.get());
    if (MobileControls) MobileControls->gameObject().SetActive(false);
    SetTimeScale(0.0f);
    ActiveScreen("GameMenu");
}

void InGameMenu::OnDisableMainMenu() {
    // The main menu window can be disabled without the pause ending, as when settings are opened
    // from it. While window history remains, the race stays stopped and the touch controls stay
    // hidden.
    if (Windows && Windows->HasWindowsHistory()) return;
    ShowPanels(false);
    if (MobileControls) MobileControls->gameObject().SetActive(true);
    SetTimeScale(1.0f);
    ActiveScreen(ActiveSceneName());
}

void InGameMenu::RestartScene() {
    // Time is usually stopped when this is chosen from the pause menu, and the scale is global, so
    // it must be restored before the load or the new scene would start frozen.
    SetTimeScale(1.0f);
    if (const engine::Scene* scene = engine::Engine::Current().activeScene())
        engine::Engine::Current().LoadScene(scene->buildIndex());
}

void InGameMenu::Exit() {
    SetTimeScale(1.0f);
    engine::Engine::Current().LoadScene(MainMenuSceneName);
}

#pragma once
// The race's pause menu (the car framework's version). A pause button and the back key pause the
// game (not after the race's end, and not while time already stands still: the revive offer
// pauses it itself): the pause window opens through the scene's window controller, the on-screen
// controls hide, the time scale goes to 0 and the mixer to its pause snapshot. The pause is
// nothing but the time scale: the race itself is never told. Closing the pause window resumes
// only when no other window is left in the history (the settings open over it keep the game
// paused). Restart and exit put the time scale back to 1 before they load. The game put away (an
// application pause) or the window losing focus pauses it as the back key does.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Button;
}
namespace Orrindale::Kestova {
class Window;
class WindowsController;
}  // namespace Orrindale::Kestova

class InGameMenu : public engine::Component {
public:
    engine::Ref<engine::Button> PauseButton;
    engine::Ref<engine::Button> SetNextCameraButton;
    engine::Ref<engine::Button> RestartCarButton;
    engine::Ref<engine::Button> ContinueButton;
    engine::Ref<engine::Button> RestartButton;
    engine::Ref<engine::Button> SettingsButton;
    engine::Ref<engine::Button> ExitButton;
    engine::Ref<engine::RectTransform> Header;
    engine::Ref<engine::RectTransform> Footer;
    engine::Ref<engine::RectTransform> MobileControls;  // the on-screen controls
    std::string MainMenuSceneName = "MainMenuScene";
    engine::Ref<Orrindale::Kestova::Window> InGameMainMenu;
    engine::Ref<Orrindale::Kestova::Window> InGameSettings;
    engine::Ref<Orrindale::Kestova::WindowsController> Windows;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Put away or losing the window, the race pauses as with the back key.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    void PauseGame();

protected:
    virtual void RestartScene();
    virtual void Exit();
    // Time scale 1 and the mixer that goes with it.
    static void SetTimeScale(float scale);
    static void ActiveScreen(const std::string& name);
    static std::string ActiveSceneName();

private:
    void OnDisableMainMenu();
    void ShowPanels(bool paused);
};

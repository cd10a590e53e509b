#pragma once
// The game's pause menu: the framework's with the camera button shown only while the cameras may
// change, restart and exit through the loading screen after the advert manager's interstitial
// (the load goes on when it closes, or at once when none is ready), and, on exit, the main menu's
// first screen chosen by the kind of race (event races 4, custom races 3, others 1), only when no
// other screen was asked for already.
#include <string>

#include "race/hud/InGameMenu.h"

namespace UI {

class InGameMenu : public ::InGameMenu {
    ENGINE_COMPONENT(InGameMenu)
public:
    void Start() override;
    void Update() override;
    // Once a restart or exit is under way, the interstitial's pause of the application no longer
    // opens the pause window: the next scene would start at time scale 0.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    void LoadSceneAfterAd(const std::string& name);
    // The main menu's first screen after a race of `gameMode`.
    static int MainMenuScreenAfter(int gameMode);

protected:
    void RestartScene() override;
    void Exit() override;

private:
    bool leaving_ = false;
};

}  // namespace UI

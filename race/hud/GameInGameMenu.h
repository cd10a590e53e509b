#pragma once
// The game's pause menu: the framework's with the camera button shown only while the cameras may
// change, restart and exit through the loading of the next scene after an interstitial advert,
// and, on exit, the main menu's first screen chosen by the kind of race (event races 4, custom
// races 3, others 1), only when no other screen was asked for already.
//
// Until the loading screen and the advert manager come, the next scene loads directly (there is
// no interstitial to wait for).
#include <string>

#include "race/hud/InGameMenu.h"

namespace UI {

class InGameMenu : public ::InGameMenu {
    ENGINE_COMPONENT(InGameMenu)
public:
    void Start() override;
    void Update() override;

    void LoadSceneAfterAd(const std::string& name);
    // The main menu's first screen after a race of `gameMode`.
    static int MainMenuScreenAfter(int gameMode);

protected:
    void RestartScene() override;
    void Exit() override;
};

}  // namespace UI

#pragma once
// Builds the race HUD of a track scene: one canvas (1280 x 720 reference, expand) with the in-race
// panel (score panel top-left with the health bar, the drift in progress at the top centre with its
// two pairs of bars and the close-overtake notice, speed, gear and tachometer top-right), the
// start countdown and the wrong-way warning in the upper middle, the pause button top-right; the
// pause menu on a canvas over it (UI::InGameMenu with the race scene's own window controller); the on-screen
// controls are on their own canvas (MobileControls), which the player's car normally brings. The middle of
// the lower half stays clear: that is where the car is.
//
// The race's components are wired to the widgets through the handles it returns.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CarStateUI;
class DriftEndGameStatisticsUI;
class DriverOverlay;
class HealthBar;
class MobileControls;

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace UI {
class CloseOvertakes;
class DriftPanelUI;
class InGameMenu;
}  // namespace UI

class RaceHud {
public:
    static constexpr const char* kObjectName = "Race HUD";

    struct Parts {
        engine::Ref<engine::GameObject> Root;
        engine::Ref<engine::GameObject> InGameStatistics;  // the in-race panel, hidden at the end
        engine::Ref<engine::GameObject> ScorePanel;
        engine::Ref<engine::Text> TotalRaceTimeText;
        engine::Ref<engine::Text> LapText;
        engine::Ref<engine::Text> TotalScoreText;
        engine::Ref<engine::Text> BestScoreText;
        engine::Ref<engine::Text> CurrentScoreText;
        engine::Ref<engine::Text> MultiplierScoreText;
        engine::Ref<engine::GameObject> WrongDirectionObject;
        engine::Ref<engine::Image> DriftTimeImageLeft;
        engine::Ref<engine::Image> DriftTimeImageRight;
        engine::Ref<engine::Image> MultiplierTimeImageLeft;
        engine::Ref<engine::Image> MultiplierTimeImageRight;
        engine::Ref<::HealthBar> HealthBar;
        engine::Ref<CarStateUI> CarState;
        engine::Ref<engine::GameObject> CountdownObject;  // hidden until the race shows it
        engine::Ref<UI::CloseOvertakes> CloseOvertakes;
        engine::Ref<::MobileControls> MobileControls;
        engine::Ref<UI::DriftPanelUI> DriftPanel;
        engine::Ref<UI::InGameMenu> Menu;  // the pause menu
        engine::Ref<DriverOverlay> Overlay;
        engine::Ref<DriftEndGameStatisticsUI> Results;  // the results screen, shown at the end
    };

    // Call while the scene is built, before it wakes. Without `frameworkResults` the results
    // screen is left out: the caller hands the drift panel its own (DriftPanel->EndGameStatistics).
    static Parts Build(bool frameworkResults = true);
};

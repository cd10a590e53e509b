#pragma once
// The car framework's results screen, the race's own until the career's results come: at the
// race's end it shows itself, waits until the player's drift is over and every car has finished
// its route, then lists the racers by score and sets this race against the records kept in the
// settings store ("TotalScore", "BestScore", "RaceTime", "BestLap", each with its "_car" caption):
// a better result is kept and coloured ResultBetterColor, a worse one ResultWorseColor.
//   scores: "stored\n+difference" (the sign only when it is above 0), better when higher
//   times:  "stored\n+difference" or "stored\n-difference", better when lower or none stored
// Restart reloads the race; the other button goes to the main menu.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "race/hud/EndGameStatisticsUI.h"

class DriftController;
class DriftRatingPlayerUI;

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

class DriftEndGameStatisticsUI : public EndGameStatisticsUI {
    ENGINE_COMPONENT(DriftEndGameStatisticsUI)
public:
    std::string MainMenuSceneName = "MainMenuScene";
    engine::Ref<engine::Animator> EndGameStatisticHolder;
    engine::Ref<engine::Button> RestartGameButton;
    engine::Ref<engine::Button> ExitToMainMenuButton;
    engine::Ref<engine::Text> CarCaptionText;
    engine::Ref<engine::Text> EndTotalScoreText;
    engine::Ref<engine::Text> PrevTotalScoreText;
    engine::Ref<engine::Text> EndBestScoreText;
    engine::Ref<engine::Text> PrevBestScoreText;
    engine::Ref<engine::Text> EndTotalTimeText;
    engine::Ref<engine::Text> PrevRaceTimeText;
    engine::Ref<engine::Text> EndBestLapTimeText;
    engine::Ref<engine::Text> PrevBestLapTimeText;
    engine::Color ResultWorseColor{1.0f, 0.35f, 0.3f, 1.0f};
    engine::Color ResultBetterColor{0.4f, 0.95f, 0.45f, 1.0f};
    std::vector<engine::Ref<DriftRatingPlayerUI>> Players;
    engine::Ref<::DriftController> DriftController;

    void Init() override;
    void OnFinishRace();
    void OnDestroy() override;

    // The "Prev" texts of a score and of a time against what is stored.
    static std::string ScoreDifference(int stored, float now);
    static std::string TimeDifference(float stored, float now);

private:
    engine::Routine Show();
    void ShowResults();
};

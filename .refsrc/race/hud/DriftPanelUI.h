#pragma once
// The race HUD's drift display (the car framework's version): race progress, total and best
// score, the drift in progress and its multiplier, the race time, the drift and multiplier bars and
// the wrong-way warning, all of the race controller's player statistics.
//
// Every frame: the warning shows exactly while the player drives against the route; both drift
// bars fill with DriftTimeProcent; both multiplier bars with MultiplayerProcent, or full at the
// regime's top multiplier. The texts are written once every UpdateFrameCount + 1 frames, the first
// time on frame UpdateFrameCount + 1 (the authored placeholders show until then).
//
// On its first frame it finds the race controller (a DriftController, else the error
// "[DriftPanelUI] GameController is not DriftController" and the component is switched off, and
// what needs the controller is skipped), initialises the results screen, shows the in-race panel
// and hides it again at the race's end. Gone, it leaves the end list of a controller still there.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CarStatisticsDriftRegime;
class DriftController;
class EndGameStatisticsUI;

namespace engine {
class Image;
class Text;
}  // namespace engine

class DriftPanelUI : public engine::Component {
public:
    int UpdateFrameCount = 3;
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
    engine::Ref<engine::GameObject> InGameStatistics;
    engine::Ref<::EndGameStatisticsUI> EndGameStatistics;
    int CurrentFrame = 0;
    engine::Ref<::DriftController> DriftController;

    // The controller's player statistics; null without a controller.
    CarStatisticsDriftRegime* PlayerStatistics() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    virtual void InitEndGameStatistics();
    virtual void UpdateStatistics();
    void OnEndRace();
};

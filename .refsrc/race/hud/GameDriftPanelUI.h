#pragma once
// The game's drift display: the car framework's DriftPanelUI with the game's number formats and
// colours, the event results screen for the gate and long-drift races, the gates panel in place of
// the score panel in event races, and the close-overtake notice.
//
// While enabled it keeps exactly one subscription to the player statistics' CloseOvertakesChanged
// (there are no statistics yet when it is first enabled, so the first frame adds it); each change
// dispatches OnCloseOvertake, whose listener plays the notice.
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "race/hud/DriftPanelUI.h"

namespace Data {
class ColoredNumber;
}
namespace Orrindale::Kestova::Events {
class VoidGameEvent;
}

namespace UI {

class DriftPanelUI : public ::DriftPanelUI {
    ENGINE_COMPONENT(DriftPanelUI)
public:
    engine::Ref<Data::ColoredNumber> CurrentScoreColor;
    engine::Ref<Data::ColoredNumber> MultiplierScoreColor;
    engine::Ref<EndGameStatisticsUI> EndEventStatistics;
    engine::Ref<engine::RectTransform> ScorePanel;
    // The gates panel's object; its UI::GatesPanelUI comes with the event races.
    engine::Ref<engine::GameObject> GatesPanel;
    engine::Ref<Orrindale::Kestova::Events::VoidGameEvent> OnCloseOvertake;
    bool HasPendingScore = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void InitEndGameStatistics() override;
    void UpdateStatistics() override;

private:
    void OnOvertake();
    void Subscribe(bool on);
    bool subscribed_ = false;
};

}  // namespace UI

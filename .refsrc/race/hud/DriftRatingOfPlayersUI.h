#pragma once
// The car framework's live ranking of every racer: one line per car made from a template, ordered
// by total score after every re-sort of the race, the first MaxPanels shown. A line that moves
// glides to its place (straight, at most MovePanelSpeed units a second, until its horizontal
// position is the target's: the vertical one is not compared); it is placed at once when forced
// or while the list is not shown. A race of one car (the only kind the game starts) shows no
// ranking: the list switches itself off.
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

class CarStatisticsDriftRegime;
class DriftController;
class DriftRatingPlayerUI;

class DriftRatingOfPlayersUI : public engine::Component {
    ENGINE_COMPONENT(DriftRatingOfPlayersUI)
public:
    engine::Ref<DriftRatingPlayerUI> PlayerUIRef;
    engine::Vector2 FirstPanelPosition{0.0f, 0.0f};
    engine::Vector2 OffsetToNextPosition{0.0f, -50.0f};
    float MovePanelSpeed = 400.0f;
    int MaxPanels = 6;
    engine::Ref<::DriftController> DriftController;
    std::map<const CarStatisticsDriftRegime*, engine::Ref<DriftRatingPlayerUI>> PanelCarStatisticsDict;

    void Start() override;
    void OnDestroy() override;
    void UpdateRating(bool force);

private:
    void OnRatingChanged() { UpdateRating(false); }
    engine::Routine Glide(engine::Ref<DriftRatingPlayerUI> panel, engine::Vector2 target);
};

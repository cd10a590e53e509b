/*
 * Feeds the race HUD from the player's statistics, which it reaches through the race controller
 * found in Start. Update sets the warning and the bars on every frame and passes on to
 * UpdateStatistics for the texts at a slower pace. The end-of-race event hides the in-race panel,
 * while the results screen, initialised from here, listens to the same event for itself.
 */
#include "race/hud/DriftPanelUI.h"

#include <cmath>
#include <limits>

#include "core/NumberFormat.h"
#include "core/OtherExtentions.h"
#include "core/balance/DriftRegimeSettings.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "race/CarStatisticsDriftRegime.h"
#include "race/DriftController.h"
#include "race/hud/EndGameStatisticsUI.h"

namespace {
// Zero within float rounding: |x| < max(1e-6 |x|, 8 × the smallest float).
bool ApproximatelyZero(float x) {
    // The relative term is a millionth of |x| and cannot exceed |x|, so only the fixed floor of
    // about 1.1e-44 lets a value through. In practice that means zero itself: a score of 0.001 is
    // not zero here.
    return std::fabs(x) < std::fmax(1e-6f * std::fabs(x), 8.0f * std::numeric_limits<float>::denorm_min());
}
}  // namespace

CarStatisticsDriftRegime* DriftPanelUI::PlayerStatistics() const {
    // Read afresh on each call and never cached, so callers have to handle null each time.
    return DriftController ? DriftController->PlayerCarStatistics : nullptr;
}

void DriftPanelUI::Start() {
    DriftController = dynamic_cast<::DriftController*>(GameController::Instance());
    if (!DriftController) {
        engine::Log::Error("[DriftPanelUI] GameController is not DriftController");
        // There is no return here: the results screen is still initialised and the panel still
        // shown, and only the subscription is skipped.
        SetEnabled(false);
    }
    // Comes before this panel's own subscription, so the results screen's listener is added to the
    // end event first.
    InitEndGameStatistics();
    if (InGameStatistics) InGameStatistics->SetActive(true);
    if (DriftController) DriftController->m_OnEndRaceAction.AddListener(this, &DriftPanelUI::OnEndRace);
}

void DriftPanelUI::OnDestroy() {
    if (GameController* controller = GameController::Instance())
        controller->m_OnEndRaceAction.RemoveListener(this, &DriftPanelUI::OnEndRace);
}

void DriftPanelUI::InitEndGameStatistics() {
    if (EndGameStatistics) EndGameStatistics->Init();
}

void DriftPanelUI::OnEndRace() {
    if (InGameStatistics) InGameStatistics->SetActive(false);
}

void DriftPanelUI::Update() {
    const CarStatisticsDriftRegime* stats = PlayerStatistics();
    if (stats == nullptr) return;
    if (WrongDirectionObject) {
        const bool wrong = stats->IsWrongDirection();
        // Compares first, so the object is switched only when the direction changes and not on
        // every frame.
        if (WrongDirectionObject->activeSelf() != wrong) WrongDirectionObject->SetActive(wrong);
    }
    const float drift = stats->DriftTimeProcent;
    if (DriftTimeImageLeft) DriftTimeImageLeft->fillAmount = drift;
    if (DriftTimeImageRight) DriftTimeImageRight->fillAmount = drift;
    // Non-null statistics can only have come through DriftController, so it needs no check of its
    // own here.
    const GameBalance::DriftRegimeSettings* regime = DriftController->Race().DriftRegime();
    const bool top = regime != nullptr && stats->CurrentMultiplier == regime->MaxMultiplier();
    // At the top multiplier the bar is held full and the running fraction is ignored.
    const float multiplier = top ? 1.0f : stats->MultiplayerProcent();
    if (MultiplierTimeImageLeft) MultiplierTimeImageLeft->fillAmount = multiplier;
    if (MultiplierTimeImageRight) MultiplierTimeImageRight->fillAmount = multiplier;
    // With UpdateFrameCount at 3, three frames raise the counter to 3 and return; the fourth
    // writes the texts and starts again from 0.
    if (CurrentFrame < UpdateFrameCount) {
        ++CurrentFrame;
        return;
    }
    UpdateStatistics();
    CurrentFrame = 0;
}

void DriftPanelUI::UpdateStatistics() {
    const CarStatisticsDriftRegime* stats = PlayerStatistics();
    // Checked again because this is a virtual step of its own and does not receive the pointer
    // Update tested.
    if (stats == nullptr) return;
    if (LapText)
        LapText->text = std::to_string(stats->CurrentLap()) + "/" + std::to_string(stats->LapsCount());
    if (TotalScoreText)
        TotalScoreText->text = Orrindale::NumberFormat::Format(stats->TotalScore, "### ### ##0");
    if (BestScoreText) BestScoreText->text = Orrindale::NumberFormat::Format(stats->BestScore, "### ### ##0");
    if (CurrentScoreText)
        CurrentScoreText->text = Orrindale::NumberFormat::Format(stats->CurrentScore, "#########");
    if (MultiplierScoreText) {
        // The multiplier is shown only while the current drift has a score.
        MultiplierScoreText->gameObject().SetActive(!ApproximatelyZero(stats->CurrentScore));
        MultiplierScoreText->text =
            Orrindale::NumberFormat::Format(static_cast<double>(stats->CurrentMultiplier), "#x");
    }
    if (TotalRaceTimeText)
        TotalRaceTimeText->text = Orrindale::OtherExtentions::ToStringTime(stats->RaceTime);
}

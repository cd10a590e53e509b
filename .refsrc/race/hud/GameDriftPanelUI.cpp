/*
 * Fills the drift labels from the player's statistics and picks which panels and results screen a
 * race uses. Start chooses the panels from the game mode while InitEndGameStatistics chooses the
 * screen from the track mode, so the two choices are independent. UpdateStatistics copies the
 * current figures into whichever labels are set. Subscribe ties the overtake event to the enabled
 * state, with subscribed_ keeping adds and removes paired.
 */
#include "race/hud/GameDriftPanelUI.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "car/GameMode.h"
#include "car/WorldLoading.h"
#include "core/OtherExtentions.h"
#include "core/events/VoidGameEvent.h"
#include "engine/ui/Text.h"
#include "race/CarStatisticsDriftRegime.h"
#include "race/hud/ColoredNumber.h"
#include "race/hud/EndGameStatisticsUI.h"
#include "road/TrackMode.h"
#include "ui/base/StringFormat.h"

namespace UI {

namespace {

// Zero within float rounding: |x| < max(1e-6 |x|, 8 × the smallest float).
bool ApproximatelyZero(float x) {
    // For a nonzero x of ordinary size the relative term is a millionth of x and can't exceed it,
    // so only zero and the very tiniest floats pass. A score of 0.001 is compared with 0.000000001
    // and still counts as pending.
    return std::fabs(x) < std::fmax(1e-6f * std::fabs(x), 8.0f * std::numeric_limits<float>::denorm_min());
}

}  // namespace

void DriftPanelUI::Start() {
    ::DriftPanelUI::Start();
    const bool event = WorldLoading::Current().GameMode == static_cast<int>(GameMode::Event);
    if (ScorePanel) ScorePanel->gameObject().SetActive(!event);
    if (GatesPanel) GatesPanel->SetActive(event);
    // Tries again for the case where OnEnable found no statistics; if that call did subscribe,
    // this one changes nothing.
    Subscribe(true);
}

void DriftPanelUI::OnEnable() {
    Subscribe(true);
}

void DriftPanelUI::OnDisable() {
    Subscribe(false);
}

void DriftPanelUI::Subscribe(bool on) {
    CarStatisticsDriftRegime* stats = PlayerStatistics();
    // Without statistics the flag stays as it was, so a failed subscription can be retried. The
    // equality test stops a second listener being added when OnEnable and Start both ask.
    if (stats == nullptr || on == subscribed_) return;
    if (on)
        stats->CloseOvertakesChanged.AddListener(this, &DriftPanelUI::OnOvertake);
    else
        stats->CloseOvertakesChanged.RemoveListener(this, &DriftPanelUI::OnOvertake);
    subscribed_ = on;
}

void DriftPanelUI::OnOvertake() {
    if (OnCloseOvertake) OnCloseOvertake->Dispatch();
}

void DriftPanelUI::InitEndGameStatistics() {
    const int mode = WorldLoading::Current().TrackMode;
    const bool eventResults = mode == static_cast<int>(Orrindale::Kestova::TrackMode::LongDrift) ||
                              mode == static_cast<int>(Orrindale::Kestova::TrackMode::GoldenGates) ||
                              mode == static_cast<int>(Orrindale::Kestova::TrackMode::SilverGates);
    // The two choices mirror each other: one screen is hidden and the other initialised. A
    // LongDrift race hides EndGameStatistics and calls Init on EndEventStatistics; a track mode
    // outside these three does the reverse. Either reference may be unset.
    EndGameStatisticsUI* hide = eventResults ? EndGameStatistics.get() : EndEventStatistics.get();
    EndGameStatisticsUI* init = eventResults ? EndEventStatistics.get() : EndGameStatistics.get();
    if (hide) hide->gameObject().SetActive(false);
    if (init) init->Init();
}

void DriftPanelUI::UpdateStatistics() {
    const CarStatisticsDriftRegime* stats = PlayerStatistics();
    if (stats == nullptr) return;
    using Orrindale::Kestova::StringFormat;
    // Set before any label is touched, so the flag is right even when no score labels are
    // assigned.
    HasPendingScore = !ApproximatelyZero(stats->CurrentScore);
    if (LapText)
        LapText->text = StringFormat::Pattern(static_cast<double>(stats->RaceProgressPercents()),
                                              StringFormat::RACE_PROGRESS);
    if (TotalScoreText)
        TotalScoreText->text =
            StringFormat::Pattern(static_cast<double>(stats->TotalScore), StringFormat::SCORED_POINTS);
    if (BestScoreText)
        BestScoreText->text =
            StringFormat::Pattern(static_cast<double>(stats->BestScore), StringFormat::SCORED_POINTS);
    if (CurrentScoreText) {
        // With nothing pending the label is hidden and keeps its old text and colour, which are
        // rewritten in the same call that shows it again.
        CurrentScoreText->gameObject().SetActive(HasPendingScore);
        if (HasPendingScore) {
            CurrentScoreText->text =
                StringFormat::Pattern(static_cast<double>(stats->CurrentScore), StringFormat::SCORED_POINTS);
            if (CurrentScoreColor)
                CurrentScoreText->color =
                    CurrentScoreColor->GetColor(CarStatisticsDriftRegime::TruncToInt(stats->CurrentScore));
        }
    }
    if (MultiplierScoreText) {
        MultiplierScoreText->gameObject().SetActive(HasPendingScore);
        if (HasPendingScore) {
            MultiplierScoreText->text = StringFormat::Pattern(
                static_cast<std::int64_t>(stats->CurrentMultiplier), StringFormat::SCORE_MULTIPLIER);
            if (MultiplierScoreColor)
                MultiplierScoreText->color = MultiplierScoreColor->GetColor(stats->CurrentMultiplier);
        }
    }
    if (TotalRaceTimeText)
        TotalRaceTimeText->text =
            Orrindale::OtherExtentions::ToStringTime(stats->RaceTime, StringFormat::RACE_CLOCK);
}

}  // namespace UI

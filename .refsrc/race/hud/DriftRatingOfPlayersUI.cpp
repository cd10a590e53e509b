/*
 * Keeps one line per racer, cloned from a template in Start, and rearranges the lines whenever the
 * controller reports a new ranking. UpdateRating writes each line's text, sets its visibility and
 * works out its place; it then either puts the line there or starts a Glide routine that moves it
 * over several frames. The map ties each racer's statistics to its line, so a line follows its
 * racer through every change of rank.
 */
#include "race/hud/DriftRatingOfPlayersUI.h"

#include <fmt/format.h>

#include "car/handling/CarController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "race/CarStatisticsDriftRegime.h"
#include "race/DriftController.h"
#include "race/hud/DriftRatingPlayerUI.h"

void DriftRatingOfPlayersUI::Start() {
    DriftController = dynamic_cast<::DriftController*>(GameController::Instance());
    if (!DriftController) {
        engine::Log::Error("The GameController is not DriftController");
        engine::GameObject::Destroy(*this);
        // Destroying the component does not leave this function, and the code below uses the
        // controller.
        return;
    }
    if (DriftController->AllCarsStatistics.size() < 2) {
        gameObject().SetActive(false);
        // Returns before subscribing, so no line is made and no later change of ranking reaches
        // the hidden list.
        return;
    }
    DriftController->RatingOfPlayersChanged.AddListener(this, &DriftRatingOfPlayersUI::OnRatingChanged);
    if (PlayerUIRef) {
        // Copies share the template's parent, so their anchored positions are measured in the same
        // space.
        engine::Transform* parent = PlayerUIRef->transform().parent();
        for (const CarStatisticsDriftRegime* stats : DriftController->AllCarsStatistics) {
            engine::GameObject& copy =
                engine::Engine::Current().Instantiate(PlayerUIRef->gameObject(), parent);
            PanelCarStatisticsDict[stats] = copy.GetComponent<DriftRatingPlayerUI>();
        }
        // The template only serves for copying and stands for no racer, so it is hidden once the
        // copies exist.
        PlayerUIRef->gameObject().SetActive(false);
    }
    // Forced, so the new lines start in their places instead of gliding there from the template's
    // position.
    UpdateRating(true);
}

void DriftRatingOfPlayersUI::OnDestroy() {
    if (DriftController)
        DriftController->RatingOfPlayersChanged.RemoveListener(this,
                                                               &DriftRatingOfPlayersUI::OnRatingChanged);
}

void DriftRatingOfPlayersUI::UpdateRating(bool force) {
    if (!DriftController) return;
    // Glides from the previous ranking are stopped first, or an old and a new routine could pull
    // one line towards two targets.
    StopAllRoutines();
    const auto& ranked = DriftController->AllCarsStatistics;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const CarStatisticsDriftRegime* stats = ranked[i];
        const std::string name = stats && stats->Car ? stats->Car->gameObject().name() : std::string();
        auto found = PanelCarStatisticsDict.find(stats);
        if (found == PanelCarStatisticsDict.end() || !found->second) {
            engine::Log::Error(fmt::format("Panel for player({0}) not found", name));
            // The missing line's place stays empty, as the positions below follow the index.
            continue;
        }
        DriftRatingPlayerUI& panel = *found->second;
        panel.UpdateData(fmt::format("{0}:{1}", i + 1, name), engine::Mathf::RoundToInt(stats->TotalScore));
        // With MaxPanels at 6, indices 0 to 5 are shown. Lines further down are hidden but still
        // updated, so they are current when they move up.
        panel.gameObject().SetActive(static_cast<int>(i) < MaxPanels);
        // With the default offsets the third line, index 2, goes to (0, -100).
        const engine::Vector2 target = FirstPanelPosition + OffsetToNextPosition * static_cast<float>(i);
        if (force || !gameObject().activeInHierarchy()) {
            if (panel.Rect) panel.Rect->anchoredPosition = target;
        } else {
            StartRoutine(Glide(found->second, target));
        }
    }
}

// The reference is taken by value because the routine outlives the call that starts it, and it is
// tested again after each wait in case the line has gone.
engine::Routine DriftRatingOfPlayersUI::Glide(engine::Ref<DriftRatingPlayerUI> panel,
                                              engine::Vector2 target) {
    while (panel && panel->Rect && !engine::Mathf::Approximately(panel->Rect->anchoredPosition.x, target.x)) {
        engine::Vector2& at = panel->Rect->anchoredPosition;
        const engine::Vector2 way = target - at;
        const float step = MovePanelSpeed * engine::Time::deltaTime();
        const float length = glm::length(way);
        at = length <= step ? target : at + way * (step / length);
        co_await engine::NextFrame();
    }
}

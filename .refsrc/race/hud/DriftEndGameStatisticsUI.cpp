/*
 * Runs the results screen from a hidden object. Init connects the buttons and the end-of-race
 * event and then hides the object; the event shows it again and starts a routine that polls once a
 * frame until the race has settled. ShowResults then fills the ranking, compares the player's four
 * results with the stored records, writes the better ones back and sets the texts.
 */
#include "race/hud/DriftEndGameStatisticsUI.h"

#include "car/WorldLoading.h"
#include "car/definition/CarPreset.h"
#include "car/handling/CarController.h"
#include "car/input/GameOptions.h"
#include "core/NumberFormat.h"
#include "core/OtherExtentions.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "race/CarStatisticsDriftRegime.h"
#include "race/DriftController.h"
#include "race/hud/DriftRatingPlayerUI.h"

using Orrindale::OtherExtentions;

std::string DriftEndGameStatisticsUI::ScoreDifference(int stored, float now) {
    // With 1200 stored and 1500.4 now, the second line is "+300"; with 1000 now it is "-200",
    // where std::to_string supplies the minus. An equal score gives a bare 0.
    const int difference = engine::Mathf::RoundToInt(now - static_cast<float>(stored));
    return std::to_string(stored) + "\n" + (difference > 0 ? "+" : "") + std::to_string(difference);
}

std::string DriftEndGameStatisticsUI::TimeDifference(float stored, float now) {
    const float difference = now - stored;
    // A plus needs both a stored record and a slower time. With nothing stored the difference is
    // the whole new time, and it is shown with a minus.
    const char* sign = stored > 0.0f && difference > 0.0f ? "+" : "-";
    return OtherExtentions::ToStringTime(stored) + "\n" + sign + OtherExtentions::ToStringTime(difference);
}

// Has to run before the race ends, since the object learns of the end only through the listener
// added here. DriftPanelUI calls it from its Start.
void DriftEndGameStatisticsUI::Init() {
    DriftController = dynamic_cast<::DriftController*>(GameController::Instance());
    if (!DriftController) {
        engine::Log::Error("[DriftPanelUI] GameController is not DriftController");
        SetEnabled(false);
    }
    if (RestartGameButton)
        RestartGameButton->onClick.AddListener(this, "RestartGame", [] {
            // The scene is looked up at the click and not in Init, so the button reloads whichever
            // scene is active then.
            if (const engine::Scene* scene = engine::Engine::Current().activeScene())
                engine::Engine::Current().LoadScene(scene->buildIndex());
        });
    if (ExitToMainMenuButton) {
        // The lambda holds its own copy of the name, so changing MainMenuSceneName after Init does
        // not affect the button.
        const std::string menu = MainMenuSceneName;
        ExitToMainMenuButton->onClick.AddListener(this, "ExitToMainMenu",
                                                  [menu] { engine::Engine::Current().LoadScene(menu); });
    }
    if (DriftController)
        DriftController->m_OnEndRaceAction.AddListener(this, &DriftEndGameStatisticsUI::OnFinishRace);
    gameObject().SetActive(false);
}

void DriftEndGameStatisticsUI::OnDestroy() {
    // Asks for the current instance instead of using the stored reference; when no controller is
    // left there is nothing to leave.
    if (GameController* controller = GameController::Instance())
        controller->m_OnEndRaceAction.RemoveListener(this, &DriftEndGameStatisticsUI::OnFinishRace);
}

void DriftEndGameStatisticsUI::OnFinishRace() {
    // Init left the object inactive, so it is switched on before its animation is triggered and
    // the routine started.
    gameObject().SetActive(true);
    if (EndGameStatisticHolder) EndGameStatisticHolder->SetTrigger("Show");
    StartRoutine(Show());
}

engine::Routine DriftEndGameStatisticsUI::Show() {
    auto waiting = [this] {
        // A controller that has gone ends the wait instead of prolonging it forever; ShowResults
        // then returns without writing anything.
        if (!DriftController) return false;
        const CarStatisticsDriftRegime* player = DriftController->PlayerCarStatistics;
        if (player != nullptr && player->InDrift) return true;
        for (const CarStatisticsDriftRegime* stats : DriftController->AllCarsStatistics)
            if (stats != nullptr && !stats->IsFinished()) return true;
        return false;
    };
    while (waiting()) co_await engine::NextFrame();
    ShowResults();
}

void DriftEndGameStatisticsUI::ShowResults() {
    if (!DriftController) return;
    // Hides every line first so that those without a racer stay hidden: with six lines and one
    // racer, only the first comes back.
    for (const auto& panel : Players)
        if (panel) panel->gameObject().SetActive(false);
    const auto& ranked = DriftController->AllCarsStatistics;
    for (std::size_t i = 0; i < ranked.size() && i < Players.size(); ++i) {
        // A skipped entry still uses up its place, so the racers after it keep their true rank
        // numbers.
        if (!Players[i] || ranked[i] == nullptr) continue;
        Players[i]->gameObject().SetActive(true);
        const std::string name = ranked[i]->Car ? ranked[i]->Car->gameObject().name() : std::string();
        Players[i]->UpdateData(std::to_string(i + 1) + ": " + name,
                               engine::Mathf::RoundToInt(ranked[i]->TotalScore));
    }
    const CarStatisticsDriftRegime* player = DriftController->PlayerCarStatistics;
    if (player == nullptr) return;
    // The caption saved beside a new record comes from the chosen preset, or from the car object's
    // name when there is no preset.
    const ::CarPreset* preset = WorldLoading::Current().PlayerCar;
    std::string caption = preset ? preset->CarCaption() : std::string();
    if (preset == nullptr && player->Car) caption = player->Car->gameObject().name();

    engine::SettingsStore& store = GameOptions::Store();
    auto score = [&](const char* key, float now, const engine::Ref<engine::Text>& prev) {
        // The old record is read before any write, so the text and colour compare against it and
        // not against the result just saved. With 1200 stored, 1500.4 is better and is saved as
        // 1500.
        const int stored = store.GetInt(key, 0);
        const bool better = now > static_cast<float>(stored);
        if (better) {
            store.SetInt(key, engine::Mathf::RoundToInt(now));
            store.SetString(std::string(key) + "_car", caption);
        }
        if (prev) {
            prev->text = ScoreDifference(stored, now);
            prev->color = better ? ResultBetterColor : ResultWorseColor;
        }
    };
    auto time = [&](const char* key, float now, const engine::Ref<engine::Text>& prev) {
        const float stored = store.GetFloat(key, 0.0f);
        // A stored 0 means there is no record yet, so a first time counts as better however long
        // it is.
        const bool better = stored > now || engine::Mathf::Approximately(stored, 0.0f);
        if (better) {
            store.SetFloat(key, engine::Mathf::Round(now));
            store.SetString(std::string(key) + "_car", caption);
        }
        if (prev) {
            prev->text = TimeDifference(stored, now);
            prev->color = better ? ResultBetterColor : ResultWorseColor;
        }
    };
    // The keys name saved data: renaming one would make the existing record read as 0 and be
    // replaced by the next result.
    score("TotalScore", player->TotalScore, PrevTotalScoreText);
    score("BestScore", player->BestScore, PrevBestScoreText);
    time("RaceTime", player->RaceTime, PrevRaceTimeText);
    time("BestLap", player->BestLapTime, PrevBestLapTimeText);

    if (CarCaptionText) CarCaptionText->text = preset ? preset->CarCaption() : std::string();
    if (EndTotalScoreText)
        EndTotalScoreText->text = Orrindale::NumberFormat::Format(player->TotalScore, "########0");
    if (EndBestScoreText)
        EndBestScoreText->text = Orrindale::NumberFormat::Format(player->BestScore, "########0");
    if (EndTotalTimeText) EndTotalTimeText->text = OtherExtentions::ToStringTime(player->RaceTime);
    if (EndBestLapTimeText) EndBestLapTimeText->text = OtherExtentions::ToStringTime(player->BestLapTime);
}

#pragma once
// The results screen of career and custom races. At the race's end (after the race's own end
// entries, so a drift still going is banked) it turns the player's statistics into coins, awards
// the track's trophies (career races only; each once, paid to the profile at once) and records a
// pending unlock when they make the next unlockable eligible; then RaceFinishedRoutine paces the
// trophy popup and the final score.
//
// Coins reach the profile in three steps: the trophies' rewards at the race's end, the race's
// total coins (never below 0) when the table shows, saved then with the records, and the bonus
// when its advert paid, saved then too. A player who quits after the table showed keeps the race.
//
// The table counts on the animation's events (RollDistancePart ... TotalCoinParticles); the drift
// row carries all three drift terms (total, best drift, top multiplier), so the counted total is
// the paid total. Skip, and the roll steps, act only while the table is counting (State None): an
// event due after a skip rolls nothing back and flies no second flight. The next frame after the
// table ends (State Particles) the coins fly to the header's balance and the screen is Done.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "meta/results/AnimationState.h"
#include "meta/results/PendingTrophies.h"
#include "meta/unlocks/Unlockable.h"
#include "race/hud/EndGameStatisticsUI.h"
#include "saves/ProfileData.h"
#include "services/adverts/library/RewardedVideoListener.h"

class CarStatisticsDriftRegime;
class DriftController;
class EarnedCoinsCoeficients;

namespace engine {
class Animator;
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Orrindale::Kestova {

namespace Adverts {
class AdvertPreloader;
}
namespace Events {
class IntGameEvent;
class TrophyEvent;
}  // namespace Events

class CurrencyParticles;
class RaceFinishedRoutine;
class RollingNumber;
class ScoreWaiting;
class TrackData;

class YourScore : public EndGameStatisticsUI, public Fennmark::Adverts::RewardedVideoListener {
    ENGINE_COMPONENT(YourScore)
public:
    static constexpr float kRollSeconds = 0.45f;
    static constexpr std::uint8_t kCoins = 5;

    // An unlock popup the restart may show instead of racing again (the menus' reminders).
    struct Reminder {
        std::function<bool()> IsReady;
        std::function<void()> Show;
        bool Ready() const { return IsReady && IsReady(); }
    };

    // What the race paid and recorded, for the results report.
    struct Payout {
        bool Computed = false;       // the race's end ran
        std::uint64_t Before = 0;    // profile coins before the trophies paid
        std::uint64_t Trophies = 0;  // the trophies' rewards
        std::uint64_t Race = 0;      // max(0, total coins), once the table showed
        std::uint64_t Bonus = 0;     // the bonus, once claimed
        bool RecordsUpdated = false;
        Saves::NewRecords NewRecords;
        Saves::ProfileRecords Records;  // the track-and-car entry after the race
        std::string Leaderboard;        // empty: the track has none
        bool Posted = false;
        std::optional<Saves::ProfilePendingUnlock> PendingUnlock;
    };

    engine::Ref<engine::Animator> Animator;
    const EarnedCoinsCoeficients* Coeficients = nullptr;
    std::string MainMenuScene = "MainMenu";
    engine::Ref<::DriftController> Game;
    engine::Ref<engine::Text> DriftScore;
    engine::Ref<engine::Text> DriftScoreCoins;
    engine::Ref<engine::Text> CloseOvertakesCount;
    engine::Ref<engine::Text> CloseOvertakesCoins;
    engine::Ref<engine::Text> DistancePercents;
    engine::Ref<engine::Text> DistanceCoins;
    engine::Ref<engine::Text> CarMultiplier;
    engine::Ref<engine::Text> CarMultiplierCoins;
    engine::Ref<engine::Text> TrackMultiplier;
    engine::Ref<engine::Text> TrackMultiplierCoins;
    engine::Ref<RollingNumber> Score;
    engine::Ref<RollingNumber> TotalCoins;
    engine::Ref<RollingNumber> BonusCoinsAmount;
    engine::Ref<engine::Button> BonusCoins;
    engine::Ref<engine::Button> Exit;
    engine::Ref<engine::Button> Restart;
    engine::Ref<engine::Button> DailyGoalsButton;
    engine::Ref<engine::Button> Back;
    engine::Ref<Adverts::AdvertPreloader> Adverts;  // unset: the scene's race adverts, found at Init
    engine::Ref<RaceFinishedRoutine> RaceFinished;
    TrackData* Track = nullptr;  // unset: the track of the active scene
    engine::Ref<CurrencyParticles> Particles;
    engine::Ref<engine::RectTransform> TotalCoinsOrigin;
    engine::Ref<engine::RectTransform> BonusCoinsOrigin;
    engine::Ref<engine::GameObject> NewUnlock;  // kept for the menus' popup; never opened here
    Reminder ForceUnlock;
    Reminder RemindUnlock;
    engine::Ref<engine::GameObject> DailyGoals;
    engine::Ref<engine::GameObject> Container;
    Events::IntGameEvent* OnCoins = nullptr;
    Events::TrophyEvent* OnTrophyEarned = nullptr;
    // How exit and restart load a scene (the loading screen with an interstitial first); unset: a
    // plain scene load.
    std::function<void(const std::string&)> LoadScene;

    int ScoreSum = 0;
    int CoinsSum = 0;
    bool ClaimingBonusCoins = false;
    AnimationState State = AnimationState::None;
    float Timer = 0.0f;
    PendingTrophies Trophies;
    bool JustUnlockedNext = false;

    // The table animation's event names, once per process (Init calls it).
    static bool RegisterEvents();

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void OnFinishRace();
    // The trophies a race score earns on this track (career races only).
    void AwardTrophies(std::int64_t score);
    void CreatePendingUnlock(const Unlockable& next);
    void ShowFinalScore();

    // The table animation's events.
    void RollDistancePart();
    void RollOvertakesPart();
    void RollTotalScorePart();
    void RollCarMultiplierPart();
    void RollTrackMultiplierPart();
    void TotalCoinParticles();
    void Skip();

    void OnBonusCoinsClick();
    void ClaimBonusCoins();
    void ToggleDailyGoals();
    void ExitGame();
    void TryRestartGame();
    bool BonusCoinsAvailable() const;
    void RefreshBonusButton();

    void SetWaiting(ScoreWaiting* waiting) { waiting_ = waiting; }
    const Payout& Paid() const { return paid_; }
    // The table is done and no coin is still flying to the header.
    bool CoinsLanded() const;
    CarStatisticsDriftRegime* Statistics() const;
    // The drift row's coins: total drift, best drift and top-multiplier terms.
    static int DriftRowCoins(const CarStatisticsDriftRegime& stats);

    void AdLoaded() override;
    void AdClosed() override;
    void AdCanceled() override;
    void AdRewarded(const std::string& reward, double amount) override;
    void AdFailedToLoad() override;
    void RefreshInterface() override;

private:
    void Roll(int scoreAdd, int coinsAdd, bool score);
    void UpdateRecords(const CarStatisticsDriftRegime& stats);
    void RollBalance();
    void Load(const std::string& scene);
    void Listen(bool on);

    ScoreWaiting* waiting_ = nullptr;
    bool listening_ = false;
    bool initialised_ = false;
    Payout paid_;
};

}  // namespace Orrindale::Kestova

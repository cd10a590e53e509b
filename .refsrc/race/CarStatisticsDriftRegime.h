#pragma once
// Drift scoring of one race car. Once per physics step it watches the car's slide: a slide fast
// enough, at a large enough angle, held without a break for more than WaitDriftTime starts a drift;
// while the car stays within the drift conditions (the bounds themselves included) the drift earns
// points by slide angle and distance, times a multiplier that climbs as the drift goes on; out of
// them for more than WaitEndDriftTime, at a scored contact or at the finish the drift ends and its
// points are banked. It counts close overtakes and scored contacts, raises the events the race, the
// HUD and the daily goals listen to, and turns the race into coins at the end.
//
// Steps happen in this order each physics step: race progress is reported (always, also before
// the start and after the finish); then, only while the race runs, the times, and either the drift
// step or the start check. The start check reads Timer before adding the step, so with a 0.02 s
// step and WaitDriftTime 1 the 52nd qualifying step starts a drift, and that step earns nothing.
#include <span>

#include "engine/core/CallbackList.h"
#include "race/CarCollision.h"
#include "race/CarStatistic.h"

namespace GameBalance {
class DriftRegimeSettings;
class MultiplierSettings;
}  // namespace GameBalance

class CarStatisticsDriftRegime : public CarStatistic {
public:
    // Threshold of the next multiplier where the thresholds run out.
    static constexpr float kScoreForIncMultiplierPastTable = 2000.0f;
    // Bonus of the base statistics: a quarter more.
    static constexpr float kBaseBonusFactor = 1.25f;

    float TotalScore = 0.0f;    // points of all finished drifts
    float BestScore = 0.0f;     // points of the best single drift
    float CurrentScore = 0.0f;  // the drift in progress, multiplier applied
    int CurrentMultiplier = 1;
    bool InDrift = false;
    float DriftTimeProcent = 0.0f;  // start progress before a drift, remaining grace during one
    int CloseOvertakes = 0;
    int Collisions = 0;  // scored contacts
    int MaxMultiplier = 0;
    int BestScoreCoins = 0;
    int TotalScoreCoins = 0;
    int CloseOvertakesCoins = 0;
    int DistanceCoins = 0;
    int MaxMultiplierCoins = 0;
    int CarMultiplierCoins = 0;
    int TrackMultiplierCoins = 0;
    int TotalCoins = 0;
    int BonusCoins = 0;
    bool BonusCoinsClaimed = false;
    int LeaderboardScore = 0;  // the five base coin terms
    engine::CallbackList<> OnDriftStart;
    engine::CallbackList<> OnDriftEnd;
    engine::CallbackList<> OnCollision;  // every contact, scored or not
    engine::CallbackList<> TotalScoreChanged;
    engine::CallbackList<> CloseOvertakesChanged;
    engine::CallbackList<const CarCollision&> DriftCanceled;  // a scored contact
    engine::CallbackList<int> SingleDriftScored;              // points banked (may be 0)
    engine::CallbackList<int> MultiplierChanged;
    engine::CallbackList<int> RaceProgressChanged;  // whole percent
    engine::CallbackList<int> CoinsEarned;
    int DriftDirection = 0;  // -1 or 1: the slide's side when the drift started or last changed side
    float CurrentMultiplierScore = 0.0f;  // points towards the next multiplier
    float Timer = 0.0f;                   // seconds in the current start or grace phase
    int PrevRaceProgressPercents = 0;

    CarStatisticsDriftRegime(::CarController& car, StatisticsRace& race);
    ~CarStatisticsDriftRegime() override;

    // ---- Derived values ----
    // The race car's thresholds, else the regime's default (null when neither exists).
    GameBalance::MultiplierSettings* MultiplierSettings() const;
    float MinScoreForIncMultiplier() const;
    // Fill of the multiplier bar, 0 to 1 (0 when the threshold is 0).
    float MultiplayerProcent() const;
    float WaitEndDriftTime() const;
    float WaitDriftTime() const;
    // The car is making progress along the route in the right direction (never without a tracker).
    bool NeedCalcelateDriftPoint() const;
    float Distance() const;
    float RaceProgress() const;  // 0 to 1
    int RaceProgressPercents() const;
    float CarMultiplier() const;
    float TrackMultiplier() const;
    int BestDriftScore() const;
    int TotalScoreInt() const;
    float AbsCarVelocityAngle() const;

    // ---- Operations ----
    void CollisionCar(::CarController& car, const engine::Collision& contact) override;
    void FixedUpdate() override;
    void OnFinishRace() override;
    // A contact already resolved: what CollisionCar does once it knows what was hit. A signpost is
    // retagged by CollisionCar before this runs.
    void ScoreCollision(const CarCollision& collision);
    void AddCloseOvertake();
    // The race ended: bank the drift, run the route's finish lists, freeze.
    void ForceFinishRace();
    // The coefficient array is indexed by the multiplier itself; a MaxMultiplier past its end reads
    // 0 (and is logged as a configuration error).
    void ComputeEarnedCoins(float bestDriftCoef, float totalDriftCoef, float closeOvertakesCoef,
                            float distancePercentsCoef, std::span<const float> maxMultiplierCoef);
    void ClaimBonusCoins() { BonusCoinsClaimed = true; }
    virtual int CalculateBonusCoins(float totalCoins);

    // Float to int towards zero, saturating at the int range; NaN reads 0.
    static int TruncToInt(float value);

private:
    GameBalance::DriftRegimeSettings* Regime() const;
    void InDriftUpdate();
    void AddCurrentScore();
    void ResetCurrentStatistics();
    // The slide qualifies: right way, making progress, angle above MinAngle, speed above MinSpeed.
    bool StartConditionsHold(const GameBalance::DriftRegimeSettings& regime) const;
    bool regimeMissingLogged_ = false;
};

/*
 * Turns one car's slide into points and, once the race is over, those points into coins.
 * FixedUpdate either runs the start check or hands over to InDriftUpdate, and both phases share
 * Timer and DriftTimeProcent, so Timer goes back to 0 at each change of phase. A drift is closed
 * by AddCurrentScore and then ResetCurrentStatistics, in that order, because the reset clears the
 * score that is to be banked. ComputeEarnedCoins reads only banked totals, so a drift still in
 * progress has to be closed before it runs.
 */
#include "race/CarStatisticsDriftRegime.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "car/handling/CarController.h"
#include "core/balance/C.h"
#include "core/balance/DriftDifficultySettings.h"
#include "core/balance/DriftRegimeSettings.h"
#include "core/balance/MultiplierSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "race/PositioningCar.h"
#include "race/StatisticsRace.h"

CarStatisticsDriftRegime::CarStatisticsDriftRegime(::CarController& car, StatisticsRace& race)
    : CarStatistic(car, race) {
    InDrift = false;
    CurrentMultiplier = 1;
    race.OnEndRaceAction().AddListener(this, &CarStatisticsDriftRegime::ForceFinishRace);
}

CarStatisticsDriftRegime::~CarStatisticsDriftRegime() {
    // Race() is used here, so the race has to outlive its statistics.
    Race().OnEndRaceAction().RemoveListener(this, &CarStatisticsDriftRegime::ForceFinishRace);
}

int CarStatisticsDriftRegime::TruncToInt(float value) {
    // NaN fails both range comparisons below and would reach the cast, whose result is undefined
    // for it.
    if (std::isnan(value)) return 0;
    // The int range's ends as floats: INT_MAX rounds up to 2^31, so compare against that.
    constexpr float kTop = 2147483648.0f;
    if (value >= kTop) return std::numeric_limits<int>::max();
    if (value <= -kTop) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// ---- Derived values ---------------------------------------------------------------------------

GameBalance::DriftRegimeSettings* CarStatisticsDriftRegime::Regime() const {
    return Race().DriftRegime();
}

GameBalance::MultiplierSettings* CarStatisticsDriftRegime::MultiplierSettings() const {
    if (GameBalance::MultiplierSettings* own = Race().MultiplierSettings()) return own;
    GameBalance::DriftRegimeSettings* regime = Regime();
    return regime ? regime->DefaultMultiplierSettings() : nullptr;
}

float CarStatisticsDriftRegime::MinScoreForIncMultiplier() const {
    const GameBalance::MultiplierSettings* settings = MultiplierSettings();
    // Entry 0 is the step from multiplier 1 to 2. With three entries, multiplier 3 reads entry 2,
    // while multiplier 4 gives index 3 and takes the constant.
    const int index = CurrentMultiplier - 1;
    if (settings == nullptr || index < 0 || index >= settings->Length())
        return kScoreForIncMultiplierPastTable;
    return settings->Item(index);
}

float CarStatisticsDriftRegime::MultiplayerProcent() const {
    const float threshold = MinScoreForIncMultiplier();
    return threshold != 0.0f ? CurrentMultiplierScore / threshold : 0.0f;
}

float CarStatisticsDriftRegime::WaitEndDriftTime() const {
    if (const GameBalance::DriftDifficultySettings* own = Race().DriftDifficultySettings())
        return own->WaitEndDriftTime;
    const GameBalance::DriftRegimeSettings* regime = Regime();
    const GameBalance::DriftDifficultySettings* fallback =
        regime ? regime->DefaultDriftDifficultySettings() : nullptr;
    // With neither the race's nor the regime's settings, the grace is the initial value of a
    // freshly constructed settings object.
    return fallback ? fallback->WaitEndDriftTime : GameBalance::DriftDifficultySettings().WaitEndDriftTime;
}

float CarStatisticsDriftRegime::WaitDriftTime() const {
    const GameBalance::DriftRegimeSettings* regime = Regime();
    return regime ? regime->WaitDriftTime() : 0.0f;
}

bool CarStatisticsDriftRegime::NeedCalcelateDriftPoint() const {
    return PositioningCar && !IsWrongDirection() && PositioningCar->LastPointIsCorrect();
}

float CarStatisticsDriftRegime::Distance() const {
    return PositioningCar ? PositioningCar->ProgressDistance : 0.0f;
}

float CarStatisticsDriftRegime::RaceProgress() const {
    return PositioningCar ? PositioningCar->RaceProgress() : 0.0f;
}

int CarStatisticsDriftRegime::RaceProgressPercents() const {
    // Truncation means 99.9 % still reads 99, so 100 is reported only once the progress reaches 1.
    return TruncToInt(RaceProgress() * 100.0f);
}

float CarStatisticsDriftRegime::CarMultiplier() const {
    return Race().CarMultiplier();
}

float CarStatisticsDriftRegime::TrackMultiplier() const {
    return Race().TrackMultiplier();
}

int CarStatisticsDriftRegime::BestDriftScore() const {
    return TruncToInt(BestScore);
}

int CarStatisticsDriftRegime::TotalScoreInt() const {
    return TruncToInt(TotalScore);
}

float CarStatisticsDriftRegime::AbsCarVelocityAngle() const {
    return Car ? std::abs(Car->VelocityAngle) : 0.0f;
}

// ---- The physics step -------------------------------------------------------------------------

bool CarStatisticsDriftRegime::StartConditionsHold(const GameBalance::DriftRegimeSettings& regime) const {
    // The comparisons are strict, while InDriftUpdate breaks a drift only below the same minimums:
    // an angle of exactly MinAngle can't start a drift but does keep one going. Car is used
    // unchecked because FixedUpdate returns earlier without one.
    return NeedCalcelateDriftPoint() && AbsCarVelocityAngle() > regime.MinAngle() &&
           Car->CurrentSpeed * C::KPHMult > regime.MinSpeed();
}

void CarStatisticsDriftRegime::FixedUpdate() {
    const int percents = RaceProgressPercents();
    // Only a rise is reported, but the stored value also follows a fall, so progress of 12, 11, 12
    // reports 12 twice.
    if (percents > PrevRaceProgressPercents) RaceProgressChanged.Invoke(percents);
    PrevRaceProgressPercents = percents;

    if (!RaceIsStarted() || IsFinished() || Race().RaceIsEnded()) return;
    CarStatistic::FixedUpdate();
    if (!Car) return;

    const GameBalance::DriftRegimeSettings* regime = Regime();
    if (regime == nullptr) {
        // The flag limits the message to one per object instead of one per physics step.
        if (!regimeMissingLogged_)
            engine::Log::Error("Drift statistics: no drift regime settings; no drift is scored");
        regimeMissingLogged_ = true;
        return;
    }
    if (InDrift) {
        InDriftUpdate();
        return;
    }
    // One step that doesn't qualify discards all the time waited so far.
    if (!StartConditionsHold(*regime)) {
        DriftTimeProcent = 0.0f;
        CurrentMultiplierScore = 0.0f;
        Timer = 0.0f;
    } else if (Timer > regime->WaitDriftTime()) {
        // From here on Timer measures the grace phase; left as it was, the first grace would start
        // partly spent.
        Timer = 0.0f;
        InDrift = true;
        DriftDirection = Car->VelocityAngle < 0.0f ? -1 : 1;
        OnDriftStart.Invoke();
    } else {
        Timer += engine::Time::fixedDeltaTime();
        const float wait = regime->WaitDriftTime();
        DriftTimeProcent = wait != 0.0f ? Timer / wait : 0.0f;
    }
}

// Needs a regime and a car, both checked by FixedUpdate before the call.
void CarStatisticsDriftRegime::InDriftUpdate() {
    const GameBalance::DriftRegimeSettings& regime = *Regime();
    // Taken before this step scores, so a multiplier reached below is recorded by the next drift
    // step. It stays 0 in a race without a drift step.
    MaxMultiplier = std::max(MaxMultiplier, CurrentMultiplier);

    const float angle = AbsCarVelocityAngle();
    const float speed = Car->CurrentSpeed;
    const bool broken = !NeedCalcelateDriftPoint() || angle < regime.MinAngle() ||
                        angle > regime.MaxAngle() || speed * C::KPHMult < regime.MinSpeed();
    // During the grace InDrift stays true and nothing is earned. A single good step sets Timer
    // back to 0, so separate short breaks don't add up.
    if (broken) {
        const float grace = WaitEndDriftTime();
        if (Timer > grace) {
            AddCurrentScore();
            ResetCurrentStatistics();
            OnDriftEnd.Invoke();
        } else {
            Timer += engine::Time::fixedDeltaTime();
            DriftTimeProcent = grace != 0.0f ? 1.0f - Timer / grace : 0.0f;
        }
        // A break costs the progress towards the next multiplier, but not the multiplier reached
        // or the points earned.
        CurrentMultiplierScore = 0.0f;
        return;
    }

    Timer = 0.0f;
    DriftTimeProcent = 1.0f;
    // Speed times step is the distance covered. At half of MaxAngle, speed 20, a 0.02 s step and
    // 10 points per metre this gives 0.5 * 0.4 * 10 = 2 points.
    const float points =
        (angle / regime.MaxAngle()) * (speed * engine::Time::fixedDeltaTime()) * regime.ScorePerMeter();
    CurrentMultiplierScore += points;
    CurrentScore += points * static_cast<float>(CurrentMultiplier);
    // The surplus is dropped, not carried over: 2010 points against a threshold of 2000 restart at
    // 0. At the regime's maximum the multiplier stays put, yet MultiplierChanged is still raised
    // each time the threshold is passed.
    if (CurrentMultiplierScore > MinScoreForIncMultiplier()) {
        CurrentMultiplierScore = 0.0f;
        CurrentMultiplier = std::min(CurrentMultiplier + 1, regime.MaxMultiplier());
        MultiplierChanged.Invoke(CurrentMultiplier);
    }
    const int side = Car->VelocityAngle < 0.0f ? -1 : 1;
    // Swinging to the other side keeps the drift, its score and its multiplier, and only restarts
    // the progress towards the next one.
    if (side != DriftDirection) {
        DriftDirection = side;
        CurrentMultiplierScore = 0.0f;
    }
}

void CarStatisticsDriftRegime::AddCurrentScore() {
    const float old = TotalScore;
    TotalScore += CurrentScore;
    // The difference of the truncated totals is reported, so the reports add up to the
    // whole-number total. Going from 10.6 to 11.2 reports 1, although 0.6 alone would truncate to
    // 0.
    SingleDriftScored.Invoke(TruncToInt(TotalScore) - TruncToInt(old));
    TotalScoreChanged.Invoke();
    // Updated after both events, so their listeners still see the previous best.
    BestScore = std::max(BestScore, CurrentScore);
}

void CarStatisticsDriftRegime::ResetCurrentStatistics() {
    InDrift = false;
    CurrentScore = 0.0f;
    CurrentMultiplier = 1;
    CurrentMultiplierScore = 0.0f;
    Timer = 0.0f;
    DriftTimeProcent = 0.0f;
    // Raised last, when the fields above are already cleared, and also when no drift was in
    // progress.
    MultiplierChanged.Invoke(1);
}

// ---- Race events ------------------------------------------------------------------------------

void CarStatisticsDriftRegime::OnFinishRace() {
    // Makes a repeated call harmless, which ForceFinishRace relies on when the finish list calls
    // this again.
    if (!InDrift) return;
    AddCurrentScore();
    ResetCurrentStatistics();
}

void CarStatisticsDriftRegime::ForceFinishRace() {
    if (IsFinished()) return;
    // Banking comes first, so the finish listeners below read the final total.
    OnFinishRace();
    // The route's finish lists, as crossing the line runs them: this object's own OnFinishRace
    // among them (now without effect), and the car's, where its input component reacts.
    if (PositioningCar) PositioningCar->OnFinishRaceAction.Invoke();
    if (Car) Car->RaiseRouteFinished();
    TotalScoreChanged.Invoke();
    // From here on FixedUpdate stops after reporting progress, and AddCloseOvertake and another
    // ForceFinishRace do nothing.
    MarkFinished();
}

void CarStatisticsDriftRegime::AddCloseOvertake() {
    if (IsFinished()) return;
    CloseOvertakes += 1;
    CloseOvertakesChanged.Invoke();
}

void CarStatisticsDriftRegime::CollisionCar(::CarController& car, const engine::Collision& contact) {
    // Has to come before the retagging below, since the source is told by the other object's tag.
    const CarCollision collision = CarCollision::Resolve(car, contact);
    OnCollision.Invoke();
    if (collision.Source == CollisionSource::None) return;
    // Each signpost counts once.
    if (collision.Source == CollisionSource::Signpost) contact.gameObject()->SetTag("Untagged");
    ScoreCollision(collision);
}

void CarStatisticsDriftRegime::ScoreCollision(const CarCollision& collision) {
    // The points of a drift in progress are banked, not lost; a contact with no drift banks 0.
    AddCurrentScore();
    // Raised before the reset, unlike at the end of the grace, so listeners here still see InDrift
    // set and the drift's CurrentScore.
    if (InDrift) OnDriftEnd.Invoke();
    ResetCurrentStatistics();
    // Raised with or without a drift, and before the count goes up, so listeners read Collisions
    // without this contact.
    DriftCanceled.Invoke(collision);
    Collisions += 1;
}

// ---- Coins ------------------------------------------------------------------------------------

int CarStatisticsDriftRegime::CalculateBonusCoins(float totalCoins) {
    // The result includes the original total: 400 coins give 500.
    return TruncToInt(totalCoins * kBaseBonusFactor);
}

void CarStatisticsDriftRegime::ComputeEarnedCoins(float bestDriftCoef, float totalDriftCoef,
                                                  float closeOvertakesCoef, float distancePercentsCoef,
                                                  std::span<const float> maxMultiplierCoef) {
    // Each term starts from the whole-number score: 100.9 points at 0.5 count as 100 and give 50.
    BestScoreCoins = TruncToInt(static_cast<float>(BestDriftScore()) * bestDriftCoef);
    TotalScoreCoins = TruncToInt(static_cast<float>(TotalScoreInt()) * totalDriftCoef);
    CloseOvertakesCoins = TruncToInt(static_cast<float>(CloseOvertakes) * closeOvertakesCoef);
    DistanceCoins = TruncToInt(static_cast<float>(RaceProgressPercents()) * distancePercentsCoef);
    float multiplierCoef = 0.0f;
    if (MaxMultiplier >= 0 && static_cast<std::size_t>(MaxMultiplier) < maxMultiplierCoef.size()) {
        multiplierCoef = maxMultiplierCoef[static_cast<std::size_t>(MaxMultiplier)];
    } else {
        engine::Log::Error(
            fmt::format("Earned coins: no coefficient for multiplier {} ({} given, {} needed); it reads 0",
                        MaxMultiplier, maxMultiplierCoef.size(), MaxMultiplier + 1));
    }
    // The coefficient is paid per multiplier level: 50 at multiplier 4 gives 200. A race without
    // drifts multiplies by 0.
    MaxMultiplierCoins = TruncToInt(multiplierCoef * static_cast<float>(MaxMultiplier));

    // Sums in 64 bits, then saturated: five saturated terms must not overflow an int.
    const auto saturate = [](long long v) {
        return static_cast<int>(
            std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    // The cast on the first term makes the whole chain of additions 64-bit.
    const int base = saturate(static_cast<long long>(BestScoreCoins) + TotalScoreCoins + CloseOvertakesCoins +
                              DistanceCoins + MaxMultiplierCoins);
    LeaderboardScore = base;
    // Both multipliers apply to the base and don't compound. Base 1000 with car 1.25 and track 1.5
    // gives 1250 and 1500, so the extras are 250 and 500 and the total is 250 + 1500 = 1750, not
    // 1875.
    const int withCar = TruncToInt(CarMultiplier() * static_cast<float>(base));
    const int withTrack = TruncToInt(TrackMultiplier() * static_cast<float>(base));
    CarMultiplierCoins = saturate(static_cast<long long>(withCar) - base);
    TrackMultiplierCoins = saturate(static_cast<long long>(withTrack) - base);
    TotalCoins = saturate(static_cast<long long>(CarMultiplierCoins) + withTrack);
    BonusCoins = CalculateBonusCoins(static_cast<float>(TotalCoins));
    BonusCoinsClaimed = false;
    // Raised last, so listeners can read every coin field of this calculation.
    CoinsEarned.Invoke(TotalCoins);
}

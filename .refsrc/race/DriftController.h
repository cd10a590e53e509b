#pragma once
// The race skeleton with drift scoring: one CarStatisticsDriftRegime per car, made when the
// controller is created (the player's is PlayerCarStatistics), stepped once per physics step in car
// order, and ranked by total score, best first. The statistics see the race through this
// controller (StatisticsRace): its flags and lists, and the scoring inputs WorldLoading gives.
#include <memory>
#include <vector>

#include "engine/core/CallbackList.h"
#include "race/CarStatisticsDriftRegime.h"
#include "race/GameController.h"
#include "race/StatisticsRace.h"

class DriftController : public GameController {
public:
    CarStatisticsDriftRegime* PlayerCarStatistics = nullptr;
    std::vector<CarStatisticsDriftRegime*> AllCarsStatistics;  // best total first
    engine::CallbackList<> RatingOfPlayersChanged;             // after every total-score change

    DriftController();
    ~DriftController() override;

    // The player's statistics of the running scene's controller; null without one.
    static CarStatisticsDriftRegime* PlayerStatistics();
    // The statistics as they see the race (also for statistics made outside, as tests do).
    StatisticsRace& Race() { return race_; }

    void FixedUpdate() override;
    // Re-sorts the ranking when a car has passed the one before it; always runs the callback.
    void CheckRatingOfPlayers();

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual std::unique_ptr<CarStatisticsDriftRegime> CreateStatistics(::CarController& car);
    // Every car's statistics, in car order (the player's among them).
    const std::vector<std::unique_ptr<CarStatisticsDriftRegime>>& Statistics() const { return statistics_; }

private:
    class RaceView final : public StatisticsRace {
    public:
        explicit RaceView(DriftController& owner) : owner_(owner) {}
        bool RaceIsStarted() const override { return owner_.m_RaceIsStarted; }
        bool RaceIsEnded() const override { return owner_.m_GameIsEnded; }
        engine::CallbackList<>& OnStartRaceAction() override { return owner_.m_OnStartRaceAction; }
        engine::CallbackList<>& OnEndRaceAction() override { return owner_.m_OnEndRaceAction; }
        GameBalance::MultiplierSettings* MultiplierSettings() const override;
        GameBalance::DriftDifficultySettings* DriftDifficultySettings() const override;
        float CarMultiplier() const override;
        float TrackMultiplier() const override;

    private:
        DriftController& owner_;
    };
    RaceView race_{*this};
    std::vector<std::unique_ptr<CarStatisticsDriftRegime>> statistics_;
};

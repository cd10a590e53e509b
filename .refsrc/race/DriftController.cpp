/*
 * Keeps one statistics object for each car in the race, steps them and ranks them by score.
 * statistics_ owns the objects while AllCarsStatistics and PlayerCarStatistics only point at them,
 * so sorting the ranking changes neither ownership nor stepping order. Banked points come back
 * through TotalScoreChanged, which triggers the ranking.
 */
#include "race/DriftController.h"

#include <algorithm>

#include "car/WorldLoading.h"
#include "car/definition/CarPreset.h"
#include "engine/core/Engine.h"

DriftController::DriftController() = default;

DriftController::~DriftController() = default;

CarStatisticsDriftRegime* DriftController::PlayerStatistics() {
    // The cast gives null both without an instance and for another kind of controller.
    auto* drift = dynamic_cast<DriftController*>(Instance());
    return drift != nullptr ? drift->PlayerCarStatistics : nullptr;
}

void DriftController::Awake() {
    GameController::Awake();
    AllCarsStatistics.clear();
    for (const auto& car : m_AllCars) {
        if (!car) continue;
        std::unique_ptr<CarStatisticsDriftRegime> stats = CreateStatistics(*car);
        CarStatisticsDriftRegime* raw = stats.get();
        if (car.get() == m_PlayerCar.get()) PlayerCarStatistics = raw;
        raw->TotalScoreChanged.AddListener(this, &DriftController::CheckRatingOfPlayers);
        AllCarsStatistics.push_back(raw);
        statistics_.push_back(std::move(stats));
    }
}

void DriftController::OnDestroy() {
    // The statistics unhook from the cars, the route and this race as they go.
    PlayerCarStatistics = nullptr;
    // The plain pointers are dropped before the objects they point to are destroyed.
    AllCarsStatistics.clear();
    statistics_.clear();
    GameController::OnDestroy();
}

std::unique_ptr<CarStatisticsDriftRegime> DriftController::CreateStatistics(::CarController& car) {
    return std::make_unique<CarStatisticsDriftRegime>(car, race_);
}

void DriftController::FixedUpdate() {
    for (const auto& stats : statistics_) stats->FixedUpdate();
}

void DriftController::CheckRatingOfPlayers() {
    // Sorts only if some neighbours are out of order: 300, 500, 400 trips at index 1 and becomes
    // 500, 400, 300. Equal scores keep their order.
    for (std::size_t i = 1; i < AllCarsStatistics.size(); ++i) {
        if (AllCarsStatistics[i]->TotalScore > AllCarsStatistics[i - 1]->TotalScore) {
            std::stable_sort(AllCarsStatistics.begin(), AllCarsStatistics.end(),
                             [](const CarStatisticsDriftRegime* a, const CarStatisticsDriftRegime* b) {
                                 return a->TotalScore > b->TotalScore;
                             });
            break;
        }
    }
    // Raised even when the order stays the same.
    RatingOfPlayersChanged.Invoke();
}

GameBalance::MultiplierSettings* DriftController::RaceView::MultiplierSettings() const {
    // A null here makes the statistics use the regime's default thresholds.
    return WorldLoading::Current().MultiplierSettings();
}

GameBalance::DriftDifficultySettings* DriftController::RaceView::DriftDifficultySettings() const {
    return WorldLoading::Current().DriftDifficultySettings;
}

float DriftController::RaceView::CarMultiplier() const {
    const ::CarPreset* car = WorldLoading::Current().PlayerCar;
    // Without a preset the factor is the neutral 1.
    return car != nullptr ? car->GetScoreMultiplier() : 1.0f;
}

float DriftController::RaceView::TrackMultiplier() const {
    return WorldLoading::Current().TrackMultiplier;
}

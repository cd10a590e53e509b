#pragma once
// The race a car's statistics belong to, as they see it: whether it has started or ended, its
// start and end lists, and the race's scoring inputs. The race controller implements it and owns
// the statistics, so the race outlives them.
#include "engine/core/CallbackList.h"

namespace GameBalance {
class DriftDifficultySettings;
class DriftRegimeSettings;
class MultiplierSettings;
}  // namespace GameBalance

class StatisticsRace {
public:
    virtual ~StatisticsRace() = default;

    // The countdown is over.
    virtual bool RaceIsStarted() const = 0;
    // The race's end list has run.
    virtual bool RaceIsEnded() const = 0;
    virtual engine::CallbackList<>& OnStartRaceAction() = 0;
    virtual engine::CallbackList<>& OnEndRaceAction() = 0;

    // The drift rules. Unset: the balance settings' drift regime.
    virtual GameBalance::DriftRegimeSettings* DriftRegime() const;
    // The race car's multiplier thresholds. Unset (null): the regime's default.
    virtual GameBalance::MultiplierSettings* MultiplierSettings() const { return nullptr; }
    // The race's drift-end grace time (event races bring one). Unset (null): the regime's default.
    virtual GameBalance::DriftDifficultySettings* DriftDifficultySettings() const { return nullptr; }
    // Score-to-coin factors of the race car and of the track.
    virtual float CarMultiplier() const { return 1.0f; }
    virtual float TrackMultiplier() const { return 1.0f; }
};

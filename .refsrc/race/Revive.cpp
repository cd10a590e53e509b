/*
 * Decides whether a crash earns a revive offer and binds the offer's settings to JSON and remote
 * configuration. RegisterRemoteKeys holds the one list of remote keys; publishing defaults and
 * reading values back each build a short-lived registry from it, so a key added there serves both.
 * Check works on whatever values the fields hold at that moment.
 */
#include "race/Revive.h"

#include "car/WorldLoading.h"
#include "core/RemoteConfigRegistry.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Ref.h"
#include "race/CarStatisticsDriftRegime.h"

// The comparisons are strict, so equalling a threshold fails. In standard mode with MinDistance
// 0.2, TotalScore 0.5 and a stored total of 1000, a race at 0.3 of the route passes with 501
// points, while 500 needs one of the other two comparisons to hold. A zero record is beaten by
// anything above 0.
bool Revive::Check(const ReviveStats& stats, const ReviveStats& records) const {
    constexpr int kStandard = 1;
    const int trackMode = WorldLoading::Current().TrackMode;
    if (trackMode != kStandard && trackMode != 0) return MinDistanceEvent < stats.Distance;
    if (!(MinDistance < stats.Distance)) return false;
    const auto scaled = [](float factor, int record) {
        return CarStatisticsDriftRegime::TruncToInt(factor * static_cast<float>(record));
    };
    return scaled(BestDriftScore, records.BestDriftScore) < stats.BestDriftScore ||
           scaled(TotalScore, records.TotalScore) < stats.TotalScore ||
           records.Distance * Distance < stats.Distance;
}

void Revive::FromJson(const nlohmann::json& json) {
    engine::ReadNumber(json, "MinDistance", MinDistance, 0.0f, 1.0f);
    engine::ReadNumber(json, "MinDistanceEvent", MinDistanceEvent, 0.0f, 1.0f);
    engine::ReadNumber(json, "BestDriftScore", BestDriftScore, 0.0f, 100.0f);
    engine::ReadNumber(json, "TotalScore", TotalScore, 0.0f, 100.0f);
    engine::ReadNumber(json, "Distance", Distance, 0.0f, 100.0f);
    engine::ReadInteger(json, "Countdown", Countdown);
    engine::ReadInteger(json, "Price", Price);
    engine::ReadNumber(json, "DelayBeforeShow", DelayBeforeShow, 0.0f, 60.0f);
}

void Revive::RegisterRemoteKeys(RemoteConfigRegistry& registry) {
    // The setters are called by the registry, so they hold a Ref and test it before writing
    // instead of relying on a bare pointer to this asset.
    engine::Ref<Revive> self(*this);
    const auto addFloat = [&](const char* key, float Revive::*field) {
        // Distances are fractions of the road, the others factors on a record: none below 0.
        registry.AddFloat(
            key, this->*field,
            [self, field](float v) {
                if (self) self.get()->*field = v;
            },
            RemoteConfigRule::AtLeast(0));
    };
    addFloat("revive_min_distance", &Revive::MinDistance);
    addFloat("revive_min_distance_event", &Revive::MinDistanceEvent);
    addFloat("revive_best_drift_score", &Revive::BestDriftScore);
    addFloat("revive_total_score", &Revive::TotalScore);
    addFloat("revive_distance", &Revive::Distance);
    // An offer that waits no time at all cannot be taken.
    registry.AddByte(
        "revive_countdown", Countdown,
        [self](std::uint8_t v) {
            if (self) self->Countdown = v;
        },
        RemoteConfigRule::AtLeast(1));
    registry.AddByte("revive_price", Price, [self](std::uint8_t v) {
        if (self) self->Price = v;
    });
}

void Revive::AddRemoteDefaults(RemoteConfigDefaults& defaults) {
    RemoteConfigRegistry registry;
    // Registration reads the fields, so values changed earlier become the published defaults.
    RegisterRemoteKeys(registry);
    registry.Publish(defaults);
}

void Revive::ApplyRemoteConfig(RemoteConfigReader& config) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Read(config);
}

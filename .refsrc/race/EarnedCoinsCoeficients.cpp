/*
 * Loads the coin factors from JSON and lets remote configuration override them. RegisterRemoteKeys
 * holds the single list of keys: AddRemoteDefaults publishes the current values through it and
 * ApplyRemoteConfig reads through it, so both directions share names and rules. Each call builds a
 * registry of its own, so the array must have its final length by then.
 */
#include "race/EarnedCoinsCoeficients.h"

#include <string>

#include "core/RemoteConfigRegistry.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Ref.h"

namespace {
constexpr float kMaxCoefficient = 1000000.0f;
}  // namespace

void EarnedCoinsCoeficients::FromJson(const nlohmann::json& json) {
    engine::ReadNumber(json, "BestDriftScore", BestDriftScore, 0.0f, kMaxCoefficient);
    engine::ReadNumber(json, "TotalDriftScore", TotalDriftScore, 0.0f, kMaxCoefficient);
    engine::ReadNumber(json, "CloseOvertakes", CloseOvertakes, 0.0f, kMaxCoefficient);
    engine::ReadNumber(json, "DistancePercents", DistancePercents, 0.0f, kMaxCoefficient);
    engine::ReadNumbers(json, "MaxMultiplier", MaxMultiplier, 0.0f, kMaxCoefficient);
}

void EarnedCoinsCoeficients::RegisterRemoteKeys(RemoteConfigRegistry& registry) {
    // The setters keep this Ref and test it before writing, so one that outlives the asset does
    // nothing.
    engine::Ref<EarnedCoinsCoeficients> self(*this);
    const auto add = [&](const char* key, float EarnedCoinsCoeficients::*field) {
        registry.AddFloat(
            key, this->*field,
            [self, field](float v) {
                if (self) self.get()->*field = v;
            },
            RemoteConfigRule::AtLeast(0));
    };
    add("coins_coef_best_drift_score", &EarnedCoinsCoeficients::BestDriftScore);
    add("coins_coef_total_drift_score", &EarnedCoinsCoeficients::TotalDriftScore);
    add("coins_coef_close_overtakes", &EarnedCoinsCoeficients::CloseOvertakes);
    add("coins_coef_distance_percents", &EarnedCoinsCoeficients::DistancePercents);
    // One key per entry: three entries give the suffixes 0, 1 and 2, an empty array gives no key.
    for (std::size_t i = 0; i < MaxMultiplier.size(); ++i)
        registry.AddFloat(
            "coins_coef_max_multiplier_" + std::to_string(i), MaxMultiplier[i],
            [self, i](float v) {
                // The index is tested again because the array may have been reloaded shorter since
                // registration.
                if (self && i < self->MaxMultiplier.size()) self->MaxMultiplier[i] = v;
            },
            RemoteConfigRule::AtLeast(0));
}

void EarnedCoinsCoeficients::AddRemoteDefaults(RemoteConfigDefaults& defaults) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Publish(defaults);
}

void EarnedCoinsCoeficients::ApplyRemoteConfig(RemoteConfigReader& config) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Read(config);
}

/*
 * Exchanges two drift-end grace times with remote configuration, building a fresh registry for
 * each call and filling it through RegisterRemoteKeys both ways, so published and read keys stay
 * the same.
 */
#include "race/DriftConfig.h"

#include "core/RemoteConfigRegistry.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace {

void Offer(RemoteConfigRegistry& registry, const char* key,
           const engine::AssetReference<GameBalance::DriftDifficultySettings>& asset) {
    GameBalance::DriftDifficultySettings* settings = asset.get();
    if (settings == nullptr) {
        engine::Log::Error(std::string("DriftConfig: no drift difficulty settings for ") + key);
        // Only this key is left out; the other asset is still offered.
        return;
    }
    // The setter tests this reference before writing, so an empty one drops the remote value.
    engine::Ref<GameBalance::DriftDifficultySettings> target(*settings);
    registry.AddFloat(
        key, settings->WaitEndDriftTime,
        [target](float seconds) {
            if (target) target->WaitEndDriftTime = seconds;
        },
        RemoteConfigRule::AtLeast(0));
}

}  // namespace

void DriftConfig::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "Default", Default);
    engine::ReadField(json, "Events", Events);
}

void DriftConfig::RegisterRemoteKeys(RemoteConfigRegistry& registry) {
    Offer(registry, kDefaultEndDriftTimeKey, Default);
    Offer(registry, kEventsEndDriftTimeKey, Events);
}

void DriftConfig::AddRemoteDefaults(RemoteConfigDefaults& defaults) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Publish(defaults);
}

void DriftConfig::ApplyRemoteConfig(RemoteConfigReader& config) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    // Values are written into the settings objects themselves, so other holders of the same object
    // read the new time.
    registry.Read(config);
}

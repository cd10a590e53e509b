#pragma once
// The remote-configuration stand-in: a "server" of values from RemoteConfigSettings, answers on the
// main-thread queue LatencyFrames frames after each request, each step failing as the settings say.
// Activated values are kept in "<data>/remote-config-cache.json" with the Unix time they were
// fetched; a fetch sooner than the minimum fetch interval after that activates the cached values
// again instead of asking the server, as a device does.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/IRemoteConfig.h"
#include "platform/MainThreadQueue.h"
#include "platform/RemoteConfigSettings.h"

namespace platform {

class LocalRemoteConfig : public IRemoteConfig {
public:
    static constexpr const char* kCacheFile = "remote-config-cache.json";

    // An empty data directory keeps no cache.
    LocalRemoteConfig(std::filesystem::path dataDirectory, MainThreadQueue& queue,
                      RemoteConfigSettings settings = {});

    void CheckAndFixDependencies(StatusCallback callback) override;
    void SetConfigSettings(const RemoteConfigFetchSettings& settings, TaskCallback callback) override;
    void SetDefaults(Values defaults, TaskCallback callback) override;
    void FetchAndActivate(TaskCallback callback) override;
    std::optional<std::string> GetValue(std::string_view key) const override;

    RemoteConfigSettings& Settings() { return settings_; }
    const Values& Defaults() const { return defaults_; }
    const Values& Active() const { return active_; }
    const RemoteConfigFetchSettings& FetchSettings() const { return fetchSettings_; }
    // Fetches answered by the server, and by the cache.
    int ServerFetches() const { return serverFetches_; }
    int CachedFetches() const { return cachedFetches_; }
    std::filesystem::path CachePath() const;

private:
    void Answer(RemoteConfigSettings::Outcome outcome, TaskCallback callback,
                std::function<void()> onSuccess = {});
    void Activate();
    bool ReadCache(std::int64_t now, Values& values) const;
    void WriteCache(std::int64_t now) const;

    std::filesystem::path dataDirectory_;
    MainThreadQueue& queue_;
    RemoteConfigSettings settings_;
    RemoteConfigFetchSettings fetchSettings_;
    Values defaults_;
    Values active_;
    int serverFetches_ = 0;
    int cachedFetches_ = 0;
    // Answers still queued when the stand-in goes find it gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform

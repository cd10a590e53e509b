#pragma once
// The remote-configuration service: a dependency check, fetch settings, defaults, fetch and
// activate, and the active value text of a key. Every answer arrives later, on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How a service task ended.
enum class ServiceTask { Completed, Cancelled, Faulted };

struct RemoteConfigFetchSettings {
    std::uint64_t FetchTimeoutInMilliseconds = 0;  // 0: the service's own time-out
    std::uint64_t MinimumFetchIntervalInMilliseconds = 43'200'000;
};

class IRemoteConfig {
public:
    using StatusCallback = std::function<void(const std::string& status)>;
    using TaskCallback = std::function<void(ServiceTask)>;
    using Values = std::map<std::string, std::string, std::less<>>;

    // The status a ready service answers.
    static constexpr const char* kAvailable = "Available";
    // The name of the service in messages.
    static constexpr const char* kServiceName = "RemoteConfig";

    virtual ~IRemoteConfig() = default;
    virtual void CheckAndFixDependencies(StatusCallback callback) = 0;
    virtual void SetConfigSettings(const RemoteConfigFetchSettings& settings, TaskCallback callback) = 0;
    virtual void SetDefaults(Values defaults, TaskCallback callback) = 0;
    virtual void FetchAndActivate(TaskCallback callback) = 0;
    // The activated value of `key`, else its default; nothing when it has neither.
    virtual std::optional<std::string> GetValue(std::string_view key) const = 0;

    // The current engine's (a service on it), or null. SetCurrent(nullptr) withdraws it.
    static IRemoteConfig* Current();
    static void SetCurrent(IRemoteConfig* service);
};

}  // namespace platform

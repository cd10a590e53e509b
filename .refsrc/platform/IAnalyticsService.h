#pragma once
// The analytics service the game's binding talks to: a dependency check answered later on the main
// thread, the collection switch, events with text parameters, the standard screen-view event and
// user properties. The engine's own analytics events reach the same service through LogEngineEvent,
// so one record shows both.
#include <functional>
#include <string>
#include <string_view>

#include "platform/IAnalytics.h"

namespace platform {

class IAnalyticsService {
public:
    using StatusCallback = std::function<void(const std::string& status)>;

    static constexpr const char* kAvailable = "Available";

    virtual ~IAnalyticsService() = default;
    virtual void CheckAndFixDependencies(StatusCallback callback) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
    virtual void LogScreenView(std::string_view screenName, std::string_view screenClass) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    // An event of the engine's own analytics service.
    virtual void LogEngineEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;

    // The current engine's (a service on it), or null. SetCurrent(nullptr) withdraws it.
    static IAnalyticsService* Current();
    static void SetCurrent(IAnalyticsService* service);
};

}  // namespace platform

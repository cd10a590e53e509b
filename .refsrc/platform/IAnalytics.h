#pragma once
// Analytics events with text parameters and user properties. The app installs one implementation
// for the process; with none installed events go nowhere.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void LogEvent(std::string_view name, const AnalyticsParameters& parameters = {}) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;

    // The current engine's (a service on it): a new engine has none, and the one set goes with its
    // engine. SetCurrent(nullptr) withdraws it.
    static IAnalytics* Current();
    static void SetCurrent(IAnalytics* analytics);
    // Through the current implementation, if any.
    static void Log(std::string_view name, const AnalyticsParameters& parameters = {});
    static void Property(std::string_view name, std::string_view value);
};

}  // namespace platform

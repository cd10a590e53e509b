#pragma once
// The provider bound to the analytics service. Ready once the service's dependency check answers
// "Available"; collection is switched on exactly then (and off on any other answer). Events go to
// the service whatever the answer. Parameters reach it as text; screen views as the service's
// standard screen-view event, the name cut to its first 100 characters (never inside a UTF-8
// sequence) and the screen class "Kestova".
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/IAnalyticsService.h"
#include "services/AnalyticsProvider.h"

namespace Orrindale::Kestova::Services {

class ServiceAnalytics : public AnalyticsProvider {
    ENGINE_COMPONENT(ServiceAnalytics)
public:
    static constexpr const char* kScreenClass = "Kestova";
    static constexpr std::size_t kMaxScreenNameCharacters = 100;

    platform::IAnalyticsService* Service = nullptr;  // the current engine's when not set

    void Initialize() override;
    void LogEvent(EventType eventType, const std::string& value) override;
    void LogEvent(const std::string& name, const std::optional<EventParameters>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    // The first `maxCharacters` characters of a UTF-8 text; a stray continuation byte stays with the
    // character before it.
    static std::string CutToCharacters(std::string_view text, std::size_t maxCharacters);
    // The error logged when the dependency check does not answer "Available".
    static std::string DependencyError(const std::string& status);

private:
    platform::IAnalyticsService* Target() const;
};

}  // namespace Orrindale::Kestova::Services

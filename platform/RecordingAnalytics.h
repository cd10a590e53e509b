#pragma once
// Analytics that keeps every event and property in memory (tests read them) and writes each one
// to the log. Stands in until the analytics service is wired up.
#include <map>
#include <string>
#include <vector>

#include "platform/IAnalytics.h"

namespace platform {

struct AnalyticsEvent {
    std::string name;
    AnalyticsParameters parameters;
};

class RecordingAnalytics : public IAnalytics {
public:
    void LogEvent(std::string_view name, const AnalyticsParameters& parameters = {}) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;

    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    int Count(std::string_view name) const;
    const std::map<std::string, std::string, std::less<>>& UserProperties() const { return properties_; }
    void Clear();

private:
    std::vector<AnalyticsEvent> events_;
    std::map<std::string, std::string, std::less<>> properties_;
};

}  // namespace platform

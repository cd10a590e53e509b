#pragma once
// Where the game's analytics layer sends: the service binding or the debug log. A provider is ready
// once its start-up has finished well.
#include <optional>
#include <string>
#include <string_view>

#include "core/BaseBehaviour.h"
#include "services/AnalyticsValue.h"
#include "services/EventType.h"

namespace Orrindale::Kestova::Services {

class AnalyticsProvider : public Orrindale::BaseBehaviour {
public:
    bool IsReady = false;

    virtual void Initialize() = 0;
    // A screen view of `value` for EventType::Screen; other types are ignored.
    virtual void LogEvent(EventType eventType, const std::string& value) = 0;
    // A named event; no parameters at all (nullopt) is not the same as an empty list to the debug log.
    virtual void LogEvent(const std::string& name, const std::optional<EventParameters>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace Orrindale::Kestova::Services

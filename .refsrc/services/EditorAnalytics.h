#pragma once
// The provider that writes readable lines to the log instead of sending:
//   Analytics.LogScreen: MainMenu
//   Analytics.LevelStart: \n- Id: 3\n- Name: Dune Highway\n     (one "- name: value\n" per parameter)
//   Analytics.PlayTime: null                                   (no parameters at all)
//   Analytics.UserProperty: Online::False
#include "services/AnalyticsProvider.h"

namespace Orrindale::Kestova::Services {

class EditorAnalytics : public AnalyticsProvider {
    ENGINE_COMPONENT(EditorAnalytics)
public:
    void Initialize() override { IsReady = true; }
    void LogEvent(EventType eventType, const std::string& value) override;
    void LogEvent(const std::string& name, const std::optional<EventParameters>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    static std::string EventText(const std::string& name, const std::optional<EventParameters>& parameters);
};

}  // namespace Orrindale::Kestova::Services

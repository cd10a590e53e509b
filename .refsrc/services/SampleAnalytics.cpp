/*
 * Ties two buttons to screen-view events and gates them on the service's dependency check. Start
 * registers the clicks, then asks for the check; the answer arrives in a callback that sets
 * IsReady. Update copies that flag to the buttons every frame, so they stay unusable until the
 * check succeeds.
 */
#include "services/SampleAnalytics.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "platform/IAnalyticsService.h"
#include "services/ServiceAnalytics.h"

namespace Orrindale::Kestova::Sample {

using Services::ServiceAnalytics;

void Analytics::Start() {
    if (LogIntroButton) LogIntroButton->onClick.AddListener(this, &Analytics::LogIntro);
    if (LogMenuButton) LogMenuButton->onClick.AddListener(this, &Analytics::LogMenu);
    platform::IAnalyticsService* service = platform::IAnalyticsService::Current();
    if (service == nullptr) {
        engine::Log::Error(ServiceAnalytics::DependencyError("Missing"));
        return;
    }
    // The callback goes through a Ref because the component may be gone when the answer comes;
    // then neither the flag nor the collection switch is touched.
    engine::Ref<Analytics> self(*this);
    service->CheckAndFixDependencies([self, service](const std::string& status) {
        Analytics* me = self.get();
        if (me == nullptr) return;
        me->IsReady = status == platform::IAnalyticsService::kAvailable;
        if (me->IsReady)
            engine::Log::Info("Analytics dependencies resolved; collection is on.");
        else
            engine::Log::Error(ServiceAnalytics::DependencyError(status));
        service->SetAnalyticsCollectionEnabled(me->IsReady);
    });
}

void Analytics::Update() {
    if (LogIntroButton) LogIntroButton->interactable = IsReady;
    if (LogMenuButton) LogMenuButton->interactable = IsReady;
}

void Analytics::LogScreen(const char* name) {
    // The service is looked up again on every click, and without one the click does nothing.
    if (platform::IAnalyticsService* service = platform::IAnalyticsService::Current())
        service->LogScreenView(
            ServiceAnalytics::CutToCharacters(name, ServiceAnalytics::kMaxScreenNameCharacters),
            ServiceAnalytics::kScreenClass);
}

void Analytics::LogIntro() {
    LogScreen("Intro");
}
void Analytics::LogMenu() {
    LogScreen("MainMenu");
}

}  // namespace Orrindale::Kestova::Sample

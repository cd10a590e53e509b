/*
 * Forwards the game's events to the platform's analytics service in the form it takes: text
 * parameters and screen names of limited length. Each call picks its service through Target, where
 * an assigned Service wins over the engine's current one. With neither, events and properties are
 * dropped silently, and only Initialize logs an error.
 */
#include "services/ServiceAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace Orrindale::Kestova::Services {

platform::IAnalyticsService* ServiceAnalytics::Target() const {
    return Service != nullptr ? Service : platform::IAnalyticsService::Current();
}

std::string ServiceAnalytics::DependencyError(const std::string& status) {
    return "Could not resolve all Analytics dependencies: " + status;
}

void ServiceAnalytics::Initialize() {
    platform::IAnalyticsService* service = Target();
    if (service == nullptr) {
        IsReady = false;
        engine::Log::Error(DependencyError("Missing"));
        return;
    }
    engine::Ref<ServiceAnalytics> self(*this);
    // The callback keeps the service that was asked, so the collection switch reaches that one
    // even if Target would choose another by then.
    service->CheckAndFixDependencies([self, service](const std::string& status) {
        ServiceAnalytics* me = self.get();
        if (me == nullptr) return;
        me->IsReady = status == platform::IAnalyticsService::kAvailable;
        if (!me->IsReady) engine::Log::Error(DependencyError(status));
        service->SetAnalyticsCollectionEnabled(me->IsReady);
    });
}

std::string ServiceAnalytics::CutToCharacters(std::string_view text, std::size_t maxCharacters) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Every byte but a continuation byte (10xxxxxx) starts a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) {
            // Cutting at the first byte of the character over the limit keeps sequences whole:
            // with a limit of 2, the bytes 61 C3 A9 62 stop at index 3 and the first three are
            // returned.
            if (characters == maxCharacters) return std::string(text.substr(0, i));
            ++characters;
        }
    }
    return std::string(text);
}

void ServiceAnalytics::LogEvent(EventType eventType, const std::string& value) {
    // Screen is the only typed event forwarded; other types are ignored.
    if (eventType != EventType::Screen) return;
    if (platform::IAnalyticsService* service = Target())
        service->LogScreenView(CutToCharacters(value, kMaxScreenNameCharacters), kScreenClass);
}

void ServiceAnalytics::LogEvent(const std::string& name, const std::optional<EventParameters>& parameters) {
    platform::IAnalyticsService* service = Target();
    if (service == nullptr) return;
    // Stays empty when no parameters are given, and the event is still sent.
    platform::AnalyticsParameters texts;
    if (parameters) {
        texts.reserve(parameters->size());
        for (const auto& [key, value] : *parameters) texts.emplace_back(key, value.Text());
    }
    service->LogEvent(name, texts);
}

void ServiceAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (platform::IAnalyticsService* service = Target()) service->SetUserProperty(name, value);
}

}  // namespace Orrindale::Kestova::Services

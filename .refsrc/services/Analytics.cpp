/*
 * Routes events from the game and from lower layers to one active provider. Awake finds or adds
 * the providers and publishes the bridge, Start initialises the chosen provider, and OnDestroy
 * withdraws the bridge. The logging methods end at Provider and do nothing while it is unset.
 */
#include "services/Analytics.h"

#include "car/definition/CarPreset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/IAnalytics.h"

namespace Orrindale::Kestova::Services {

// What the layers below see as the process's analytics.
struct Analytics::Bridge : platform::IAnalytics {
    // Checked before each call, so an event arriving when the owner is gone is dropped.
    engine::Ref<Analytics> owner;
    void LogEvent(std::string_view name, const platform::AnalyticsParameters& parameters) override {
        if (!owner) return;
        EventParameters values;
        values.reserve(parameters.size());
        for (const auto& [key, value] : parameters) values.emplace_back(key, AnalyticsValue(value));
        owner->LogEvent(std::string(name), values);
    }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        if (owner) owner->SetUserProperty(std::string(name), std::string(value));
    }
};

void Analytics::Awake() {
    Singleton::Awake();
    // A duplicate stops here and makes no bridge, so it cannot displace the first instance's.
    if (IsDuplicate) return;
    engine::GameObject& object = gameObject();
    // A component already on the object is reused, keeping its set-up; one is added only when
    // missing.
    Editor = engine::Ref<EditorAnalytics>(object.GetComponent<EditorAnalytics>());
    if (!Editor) Editor = engine::Ref<EditorAnalytics>(object.AddComponent<EditorAnalytics>());
    Service = engine::Ref<ServiceAnalytics>(object.GetComponent<ServiceAnalytics>());
    if (!Service) Service = engine::Ref<ServiceAnalytics>(object.AddComponent<ServiceAnalytics>());
    // The service is the active provider; events do not reach the editor one unless Provider is
    // pointed at it.
    Provider = engine::Ref<AnalyticsProvider>(Service.get());
    bridge_ = std::make_shared<Bridge>();
    bridge_->owner = engine::Ref<Analytics>(*this);
    platform::IAnalytics::SetCurrent(bridge_.get());
}

void Analytics::Start() {
    if (IsDuplicate) return;
    if (Provider) Provider->Initialize();
}

void Analytics::OnDestroy() {
    // Withdraws only its own bridge: a duplicate has none, and another object's registration stays
    // in place.
    if (bridge_ && platform::IAnalytics::Current() == bridge_.get())
        platform::IAnalytics::SetCurrent(nullptr);
}

void Analytics::LogEvent(const std::string& name, const std::optional<EventParameters>& parameters) {
    if (Provider) Provider->LogEvent(name, parameters);
}

void Analytics::LogEvent(EventType eventType, const std::string& value) {
    if (Provider) Provider->LogEvent(eventType, value);
}

void Analytics::LogRewardedVideo(const std::string& name) {
    LogEvent("RewardedVideo", EventParameters{{"Name", name}});
}

void Analytics::LogUnlockCar(const CarPreset& car, const std::string& type) {
    LogEvent("UnlockCar", EventParameters{{"Id", car.Id()}, {"Name", car.CarCaption()}, {"Type", type}});
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (Provider) Provider->SetUserProperty(name, value);
}

void Analytics::Send(const std::string& name, const std::optional<EventParameters>& parameters) {
    // Without an instance the event is dropped silently.
    if (Analytics* instance = engine::FindService<Analytics>()) instance->LogEvent(name, parameters);
}

}  // namespace Orrindale::Kestova::Services

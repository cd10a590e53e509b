#pragma once
// The game's analytics layer, one per game: forwards events, screen views and user properties to
// the active provider (the service binding from creation on, initialised when it starts; the debug
// log provider beside it). While alive it is also the process's platform::IAnalytics, so the layers
// below services/ (the save system) send through it too.
#include <memory>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "engine/core/Ref.h"
#include "services/AnalyticsValue.h"
#include "services/EditorAnalytics.h"
#include "services/EventType.h"
#include "services/ServiceAnalytics.h"

class CarPreset;

namespace Orrindale::Kestova::Services {

class Analytics : public Orrindale::Singleton<Analytics> {
public:
    engine::Ref<EditorAnalytics> Editor;
    engine::Ref<ServiceAnalytics> Service;
    engine::Ref<AnalyticsProvider> Provider;

    bool IsReady() const { return Provider && Provider->IsReady; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LogEvent(const std::string& name, const std::optional<EventParameters>& parameters = std::nullopt);
    void LogEvent(EventType eventType, const std::string& value);
    // "RewardedVideo" with "Name": the placement that paid out.
    void LogRewardedVideo(const std::string& name);
    // "UnlockCar" with the car's "Id", its caption as "Name", and "Type".
    void LogUnlockCar(const CarPreset& car, const std::string& type);
    void SetUserProperty(const std::string& name, const std::string& value);

    // Through the current engine's instance, if there is one (no instance is made for it).
    static void Send(const std::string& name,
                     const std::optional<EventParameters>& parameters = std::nullopt);

private:
    struct Bridge;
    std::shared_ptr<Bridge> bridge_;
};

}  // namespace Orrindale::Kestova::Services

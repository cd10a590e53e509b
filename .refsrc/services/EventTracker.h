#pragma once
// Sends an editor-set screen view or custom event when its object is enabled, or when the button
// on the same object is clicked. The trigger may change while it runs: the next frame subscribes or
// unsubscribes to match.
#include <string>
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "services/Analytics.h"
#include "services/EventParameter.h"
#include "services/EventTrigger.h"
#include "services/EventType.h"

namespace engine {
class Button;
}

namespace Orrindale::Kestova::Services {

class EventTracker : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(EventTracker)
public:
    EventTrigger Trigger = EventTrigger::None;
    EventType Event = EventType::Screen;
    std::string Value;  // the screen name of a screen view
    std::string Name;   // the name of a custom event
    std::vector<EventParameter> Parameters;
    EventTrigger PrevTrigger = EventTrigger::None;
    engine::Ref<Services::Analytics> Analytics;  // the game's instance when not set

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Send();

private:
    void Subscribe();
    void Unsubscribe();
    engine::Button* subscribed_ = nullptr;
};

}  // namespace Orrindale::Kestova::Services

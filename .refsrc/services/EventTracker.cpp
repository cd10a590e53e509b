/*
 * Connects an enable or a button click to one analytics event. OnEnable and OnDisable handle the
 * ordinary life of the subscription, while Update compares Trigger with PrevTrigger to catch
 * changes made in between.
 */
#include "services/EventTracker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Orrindale::Kestova::Services {

void EventTracker::OnEnable() {
    if (Trigger == EventTrigger::Click) Subscribe();
    if (Trigger == EventTrigger::Enable) Send();
    // Recorded so the first Update does not subscribe a second time.
    PrevTrigger = Trigger;
}

void EventTracker::OnDisable() {
    if (Trigger == EventTrigger::Click) Unsubscribe();
}

void EventTracker::Update() {
    // A change to Enable while running sends nothing by itself; that needs the next OnEnable.
    if (Trigger == PrevTrigger) return;
    if (Trigger == EventTrigger::Click) Subscribe();
    if (PrevTrigger == EventTrigger::Click) Unsubscribe();
    PrevTrigger = Trigger;
}

void EventTracker::Subscribe() {
    engine::Button* button = gameObject().GetComponent<engine::Button>();
    // Skips a button already listened to, since a second listener would send each click twice.
    if (button == nullptr || button == subscribed_) return;
    button->onClick.AddListener(this, &EventTracker::Send);
    subscribed_ = button;
}

void EventTracker::Unsubscribe() {
    if (engine::Button* button = gameObject().GetComponent<engine::Button>())
        button->onClick.RemoveListener(this, &EventTracker::Send);
    subscribed_ = nullptr;
}

void EventTracker::Send() {
    Services::Analytics* analytics = Analytics ? Analytics.get() : Services::Analytics::GetInstance();
    if (analytics == nullptr) return;
    if (Event == EventType::Custom) {
        EventParameters parameters;
        parameters.reserve(Parameters.size());
        for (const EventParameter& p : Parameters) parameters.emplace_back(p.Name, AnalyticsValue(p.Value));
        analytics->LogEvent(Name, parameters);
        return;
    }
    // Whatever is not Custom goes out as a screen view.
    analytics->LogEvent(EventType::Screen, Value);
}

}  // namespace Orrindale::Kestova::Services

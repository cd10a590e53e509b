#pragma once
// A component that subscribes its object to a channel without code: while it is enabled, every
// payload dispatched on Event is forwarded unchanged to its own Callbacks, which the scene wires to
// the operations that must react. Disabling unsubscribes and enabling subscribes again, so a
// disabled object receives nothing and a re-enabled one receives each later dispatch once. Being
// disabled by another subscriber during a dispatch does not take it out of that dispatch.
//
// Give the channel at construction (AddComponent<IntListener>(channel)) or through SetEvent, which
// moves a live subscription; assigning Event directly is for scene building, before the object
// wakes.
#include <utility>

#include "core/BaseBehaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"

namespace Orrindale::Kestova::EventListeners {

template <class TChannel, class TCallbacks = typename TChannel::ListenerCallbacks>
class GameEventListener;

template <class TChannel, class... Args>
class GameEventListener<TChannel, engine::CallbackList<Args...>> : public Orrindale::BaseBehaviour {
public:
    GameEventListener() = default;
    explicit GameEventListener(TChannel* channel) : Event(channel) {}

    engine::Ref<TChannel> Event;
    engine::CallbackList<Args...> Callbacks;

    void SetEvent(TChannel* channel) {
        if (Event.get() == channel) return;
        const bool live = isActiveAndEnabled() && awakened();
        if (live) Unsubscribe();
        Event = channel;
        if (live) Subscribe();
    }

    // Code can hook a listener component as the scene wiring does.
    template <class... A>
    void AddCallback(A&&... callback) {
        Callbacks.AddListener(std::forward<A>(callback)...);
    }
    template <class... A>
    void RemoveCallback(A&&... callback) {
        Callbacks.RemoveListener(std::forward<A>(callback)...);
    }

    void CheckDependencies() override {
        // Callbacks is a member, always present; only the channel can be missing.
        IsAssigned(Event, "Event");
    }
    void OnEnable() override { Subscribe(); }
    void OnDisable() override { Unsubscribe(); }

private:
    void Subscribe() {
        if (Event) Event->AddListener(this, &GameEventListener::CallThrough);
    }
    void Unsubscribe() {
        if (Event) Event->RemoveListener(this, &GameEventListener::CallThrough);
    }
    void CallThrough(Args... payload) { Callbacks.Invoke(payload...); }
};

}  // namespace Orrindale::Kestova::EventListeners

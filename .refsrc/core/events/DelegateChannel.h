#pragma once
// An event channel in the delegate form: only run-time listeners, in the order added; Dispatch does
// nothing while nobody is subscribed. Removing takes the latest matching registration.
#include <utility>

#include "engine/core/CallbackList.h"
#include "engine/core/Delegate.h"
#include "engine/core/ScriptableObject.h"

namespace Orrindale::Kestova::Events {

template <class... Args>
class DelegateChannel : public engine::ScriptableObject {
public:
    // What a listener component forwards to.
    using ListenerCallbacks = engine::CallbackList<Args...>;

    engine::Delegate<Args...> Listeners;

    template <class... A>
    void AddListener(A&&... listener) {
        Listeners.AddListener(std::forward<A>(listener)...);
    }
    template <class... A>
    void RemoveListener(A&&... listener) {
        Listeners.RemoveListener(std::forward<A>(listener)...);
    }
    void Dispatch(Args... payload) const {
        if (Listeners) Listeners.Invoke(payload...);
    }
};

}  // namespace Orrindale::Kestova::Events

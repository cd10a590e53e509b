#pragma once
// An event channel in the callback-list form: a data asset that raisers Dispatch on and any number
// of subscribers listen to. Its Callbacks hold the entries wired with the asset (called first) and
// the run-time listeners (in the order added); the rules are engine::CallbackList's. Channels are
// assets and outlive scenes, so whatever adds a listener removes it when disabled or destroyed.
//
//   channel->AddListener(this, &Hud::OnCoins);
//   channel->RemoveListener(this, &Hud::OnCoins);   // a new registration of the same pair matches
//   channel->Dispatch(250);
#include <utility>

#include "engine/core/CallbackList.h"
#include "engine/core/ScriptableObject.h"

namespace Orrindale::Kestova::Events {

template <class... Args>
class CallbackChannel : public engine::ScriptableObject {
public:
    using ListenerCallbacks = engine::CallbackList<Args...>;

    engine::CallbackList<Args...> Callbacks;

    template <class... A>
    void AddListener(A&&... listener) {
        Callbacks.AddListener(std::forward<A>(listener)...);
    }
    template <class... A>
    void RemoveListener(A&&... listener) {
        Callbacks.RemoveListener(std::forward<A>(listener)...);
    }
    void Dispatch(Args... payload) const { Callbacks.Invoke(payload...); }
};

}  // namespace Orrindale::Kestova::Events

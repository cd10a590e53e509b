/*
 * Pairs a callback list taking one int with a listener specialising the shared template for
 * IntGameEvent, constructors inherited unchanged.
 */
#pragma once
#include "core/events/IntGameEvent.h"
#include "core/listeners/GameEventListener.h"

namespace Orrindale::Kestova::EventListeners {

using IntCallbacks = engine::CallbackList<int>;

class IntListener : public GameEventListener<Events::IntGameEvent> {
    ENGINE_COMPONENT(IntListener)
public:
    using GameEventListener::GameEventListener;
};

}  // namespace Orrindale::Kestova::EventListeners

/*
 * Pairs a callback list taking two ints with a listener that specialises the shared template for
 * Int2GameEvent and inherits its constructors.
 */
#pragma once
#include "core/events/Int2GameEvent.h"
#include "core/listeners/GameEventListener.h"

namespace Orrindale::Kestova::EventListeners {

using Int2Callbacks = engine::CallbackList<int, int>;

class Int2Listener : public GameEventListener<Events::Int2GameEvent> {
    ENGINE_COMPONENT(Int2Listener)
public:
    using GameEventListener::GameEventListener;
};

}  // namespace Orrindale::Kestova::EventListeners

/*
 * Pairs a callback list without arguments with a listener that specialises the shared template for
 * VoidGameEvent and inherits its constructors.
 */
#pragma once
#include "core/events/VoidGameEvent.h"
#include "core/listeners/GameEventListener.h"

namespace Orrindale::Kestova::EventListeners {

using VoidCallbacks = engine::CallbackList<>;

class VoidListener : public GameEventListener<Events::VoidGameEvent> {
    ENGINE_COMPONENT(VoidListener)
public:
    using GameEventListener::GameEventListener;
};

}  // namespace Orrindale::Kestova::EventListeners

/*
 * Pairs a callback list taking a CarPreset pointer and two ints with a listener specialising the
 * shared template for SelectCarGameEvent, constructors inherited.
 */
#pragma once
#include "core/events/SelectCarGameEvent.h"
#include "core/listeners/GameEventListener.h"

namespace Orrindale::Kestova::EventListeners {

using SelectCarCallbacks = engine::CallbackList<::CarPreset*, int, int>;

class SelectCarListener : public GameEventListener<Events::SelectCarGameEvent> {
    ENGINE_COMPONENT(SelectCarListener)
public:
    using GameEventListener::GameEventListener;
};

}  // namespace Orrindale::Kestova::EventListeners

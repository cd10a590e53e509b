#pragma once
// Two integers: gate status (passed, total); buying a visual-tuning cart.
#include "core/events/CallbackChannel.h"

namespace Orrindale::Kestova::Events {

class Int2GameEvent : public CallbackChannel<int, int> {
    ENGINE_ASSET(Int2GameEvent)
public:
    using Int2Event = engine::CallbackList<int, int>;
};

}  // namespace Orrindale::Kestova::Events

#pragma once
// An integer: coin balance changes on the results screen and in the daily goals window.
#include "core/events/CallbackChannel.h"

namespace Orrindale::Kestova::Events {

class IntGameEvent : public CallbackChannel<int> {
    ENGINE_ASSET(IntGameEvent)
public:
    using IntEvent = engine::CallbackList<int>;
};

}  // namespace Orrindale::Kestova::Events

#pragma once
// A signal without payload: race start and revive, close overtakes, gates, profile loaded, adverts.
#include "core/events/CallbackChannel.h"

namespace Orrindale::Kestova::Events {

class VoidGameEvent : public CallbackChannel<> {
    ENGINE_ASSET(VoidGameEvent)
public:
    using VoidEvent = engine::CallbackList<>;
};

}  // namespace Orrindale::Kestova::Events

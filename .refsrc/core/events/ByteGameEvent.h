#pragma once
// A byte: the daily bonus day index (claimed, doubled, claim and double requests).
#include <cstdint>
#include "core/events/CallbackChannel.h"

namespace Orrindale::Kestova::Events {

class ByteGameEvent : public CallbackChannel<std::uint8_t> {
    ENGINE_ASSET(ByteGameEvent)
public:
    using ByteEvent = engine::CallbackList<std::uint8_t>;
};

}  // namespace Orrindale::Kestova::Events

#pragma once
// A car with its index and the number of cars: car selection stepping, upgrades started and
// finished, visuals installed, a car won on the wheelspin. The car definition lives in the car
// layer; the channel carries it by pointer and needs only its declaration.
#include "core/events/CallbackChannel.h"

class CarPreset;

namespace Orrindale::Kestova::Events {

class SelectCarGameEvent : public CallbackChannel<::CarPreset*, int, int> {
    ENGINE_ASSET(SelectCarGameEvent)
public:
    using SelectCarEvent = engine::CallbackList<::CarPreset*, int, int>;
};

}  // namespace Orrindale::Kestova::Events

#pragma once
// A car of the game's catalogue: unlocking a car in the car selection menu. The car definition
// lives in the car layer; the channel carries it by pointer and needs only its declaration.
#include "core/events/CallbackChannel.h"

namespace Orrindale::Kestova::Data {
class CarPreset;
}

namespace Orrindale::Kestova::Events {

class CarPresetGameEvent : public CallbackChannel<Orrindale::Kestova::Data::CarPreset*> {
    ENGINE_ASSET(CarPresetGameEvent)
public:
    using CarPresetEvent = engine::CallbackList<Orrindale::Kestova::Data::CarPreset*>;
};

}  // namespace Orrindale::Kestova::Events

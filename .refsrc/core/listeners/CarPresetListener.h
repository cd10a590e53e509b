/*
 * Lets a scene object react to car events: GameEventListener does the subscribing and forwarding,
 * and its inherited constructors accept the channel.
 */
#pragma once
#include "core/events/CarPresetGameEvent.h"
#include "core/listeners/GameEventListener.h"

namespace Orrindale::Kestova::EventListeners {

using CarPresetCallbacks = engine::CallbackList<Orrindale::Kestova::Data::CarPreset*>;

class CarPresetListener : public GameEventListener<Events::CarPresetGameEvent> {
    ENGINE_COMPONENT(CarPresetListener)
public:
    using GameEventListener::GameEventListener;
};

}  // namespace Orrindale::Kestova::EventListeners

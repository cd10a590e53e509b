#pragma once
// A fraction from 0 to 1: benchmark progress and scene-load progress.
#include "core/events/CallbackChannel.h"

namespace Orrindale::Kestova::Events {

class FloatGameEvent : public CallbackChannel<float> {
    ENGINE_ASSET(FloatGameEvent)
public:
    using FloatEvent = engine::CallbackList<float>;
};

}  // namespace Orrindale::Kestova::Events

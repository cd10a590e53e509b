#pragma once
// The background load of a scene, once it is ready to be shown.
#include <memory>
#include "core/events/CallbackChannel.h"

#include "engine/core/AsyncOperation.h"

namespace Orrindale::Kestova::Events {

class SceneOperationEvent : public CallbackChannel<std::shared_ptr<engine::AsyncOperation>> {
    ENGINE_ASSET(SceneOperationEvent)
public:
    using SceneOperation = engine::CallbackList<std::shared_ptr<engine::AsyncOperation>>;
};

}  // namespace Orrindale::Kestova::Events

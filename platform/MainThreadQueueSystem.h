#pragma once
// Drains a main-thread queue once per frame, at the start of the frame, so that service answers
// reach components before their FixedUpdate and Update.
#include "engine/core/System.h"
#include "platform/MainThreadQueue.h"

namespace platform {

class MainThreadQueueSystem : public engine::System {
public:
    explicit MainThreadQueueSystem(MainThreadQueue& queue = MainThreadQueue::Main()) : queue_(queue) {}
    void PollInput() override { queue_.Drain(); }

private:
    MainThreadQueue& queue_;
};

}  // namespace platform

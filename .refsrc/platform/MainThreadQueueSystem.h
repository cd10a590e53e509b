#pragma once
// Drains a main-thread queue once per frame, at the start of the frame, so that service answers
// reach components before their FixedUpdate and Update. While an overlay suspends the frames the
// answers wait, as a paused application's do, and arrive in the frames after it.
#include "engine/core/Engine.h"
#include "engine/core/System.h"
#include "platform/MainThreadQueue.h"

namespace platform {

class MainThreadQueueSystem : public engine::System {
public:
    explicit MainThreadQueueSystem(MainThreadQueue& queue = MainThreadQueue::Main()) : queue_(queue) {}
    void PollInput() override {
        const engine::Engine* engine = engine::Engine::TryCurrent();
        if (engine == nullptr || !engine->framesSuspended()) queue_.Drain();
    }

private:
    MainThreadQueue& queue_;
};

}  // namespace platform

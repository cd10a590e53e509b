#pragma once
// The engine's bookkeeping for one running routine.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;  // null for routines the engine runs on its own
    RefBase ownerRef;
    std::weak_ptr<RoutineState> self;
    std::weak_ptr<RoutineState> parent;  // a routine waiting for this one to finish
    bool done = false;
    bool stopped = false;
    bool running = false;

    ~RoutineState() {
        if (handle) handle.destroy();
    }
    Routine::promise_type& promise() { return handle.promise(); }
};

}  // namespace engine

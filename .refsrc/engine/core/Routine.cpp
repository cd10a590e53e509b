/*
 * Hands coroutine frames from owner to owner and builds the waits that suspend a routine. The wait
 * functions each fill a RoutineWait, which the awaiter moves into the promise of the coroutine
 * that awaits it. Awaiting another Routine gives its frame to the engine instead and links the two
 * states.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown so the handlers can sort it by type; once it is logged, the coroutine goes on
        // to its final suspend point.
        throw;
    } catch (const std::exception& e) {
        Log::Exception(e.what());
    } catch (...) {
        Log::Exception("unknown exception in a routine");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        // Empties other, so one Routine alone destroys the frame.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> caller) {
    RoutineState* callerState = caller.promise().state;
    Component* owner = callerState ? callerState->owner : nullptr;
    // Release empties this Routine, so its destructor leaves the frame to its new holder.
    auto child = Engine::Current().AdoptRoutine(owner, Release());
    if (!child || child->done) return false;  // finished in its first segment: carry on at once
    if (callerState) {
        child->parent = callerState->self;
        // A fresh wait drops any predicate or operation left from an earlier await.
        caller.promise().wait = RoutineWait{};
        caller.promise().wait.kind = RoutineWait::Kind::Child;
        caller.promise().wait.child = child;
    }
    return true;
}

bool RoutineHandle::running() const {
    return state_ && !state_->done && !state_->stopped;
}

namespace {
detail::WaitAwaiter Make(RoutineWait::Kind kind) {
    detail::WaitAwaiter a;
    a.wait.kind = kind;
    // Without a current engine both stamps stay 0.
    if (Engine* e = Engine::TryCurrent()) {
        a.wait.frame = e->clock.frameCount;
        a.wait.fixedStep = e->clock.fixedStepCount;
    }
    return a;
}
}  // namespace

detail::WaitAwaiter NextFrame() {
    return Make(RoutineWait::Kind::NextFrame);
}

detail::WaitAwaiter WaitForSeconds(float seconds) {
    auto a = Make(RoutineWait::Kind::ScaledTime);
    // The deadline is fixed at the call, not at the co_await: at time 10, 0.5 seconds gives 10.5.
    if (Engine* e = Engine::TryCurrent()) a.wait.until = e->clock.time + seconds;
    return a;
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    auto a = Make(RoutineWait::Kind::RealTime);
    if (Engine* e = Engine::TryCurrent()) a.wait.until = e->clock.realtime + seconds;
    return a;
}

detail::WaitAwaiter WaitForFixedUpdate() {
    return Make(RoutineWait::Kind::FixedStep);
}

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    auto a = Make(RoutineWait::Kind::Predicate);
    a.wait.ready = std::move(predicate);
    return a;
}

detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    auto a = Make(RoutineWait::Kind::Predicate);
    // Negated so that it can share the Predicate kind.
    a.wait.ready = [p = std::move(predicate)] { return !p(); };
    return a;
}

detail::WaitAwaiter Wait(std::shared_ptr<AsyncOperation> operation) {
    auto a = Make(RoutineWait::Kind::Operation);
    a.wait.operation = std::move(operation);
    return a;
}

}  // namespace engine

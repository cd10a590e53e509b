#pragma once
// An ordered list of callbacks invoked together, as the editor's event fields are:
//
//   * entries wired in the editor (AddPersistent, done when the owning object or asset is built)
//     run first, in the order they were wired; then run-time listeners, in the order added;
//   * Invoke works on a snapshot: listeners added or removed by a callback (a listener component
//     enabled or disabled by it) change the next invocation, not the running one;
//   * a registration is removed by naming the same target and operation again
//     (RemoveListener(obj, &Class::Method) removes what AddListener(obj, &Class::Method) added,
//     every such registration), never by the identity of a wrapper;
//   * entries whose target object was destroyed are skipped (and dropped at the next change).
//
// Copying a list (Instantiate copies components member-wise) copies the editor-wired entries only,
// as saved data would; run-time listeners belong to the original. Member-function entries whose
// target lies inside an instantiated hierarchy are pointed at the clone's copy of that target.
#include <cstddef>
#include <utility>

#include "engine/core/CallbackChain.h"

namespace engine {

template <class... Args>
class CallbackList {
    using Chain = detail::CallbackChain<Args...>;

public:
    using Function = std::function<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList& other) : persistent_(other.persistent_.DeepCopy()) {}
    CallbackList& operator=(const CallbackList& other) {
        if (this != &other) {
            persistent_ = other.persistent_.DeepCopy();
            runtime_.Clear();
        }
        return *this;
    }
    CallbackList(CallbackList&&) noexcept = default;
    CallbackList& operator=(CallbackList&&) noexcept = default;

    // ---- Editor wiring ----
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void AddPersistent(C* target, M method) { persistent_.Add(Chain::MakeMethod(target, method)); }
    void AddPersistent(Object* target, CallbackOp op, Function fn) {
        persistent_.Add(Chain::MakeFunction(target, std::move(op), std::move(fn)));
    }
    std::size_t persistentCount() const { return persistent_.size(); }

    // ---- Run-time listeners ----
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void AddListener(C* target, M method) { runtime_.Add(Chain::MakeMethod(target, method)); }
    // A callable bound to `target` (may be null), removable by (target, op).
    void AddListener(Object* target, CallbackOp op, Function fn) {
        runtime_.Add(Chain::MakeFunction(target, std::move(op), std::move(fn)));
    }
    // A callable bound to no object, removable by its key.
    void AddListener(CallbackOp op, Function fn) { AddListener(nullptr, std::move(op), std::move(fn)); }

    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void RemoveListener(C* target, M method) {
        runtime_.RemoveAll(detail::IdentityOf(target), CallbackOp::Method(method));
    }
    void RemoveListener(const Object* target, const CallbackOp& op) {
        runtime_.RemoveAll(target ? detail::IdentityOf(target) : nullptr, op);
    }
    void RemoveListener(const CallbackOp& op) { RemoveListener(static_cast<const Object*>(nullptr), op); }
    // Run-time listeners only; the editor wiring stays.
    void RemoveAllListeners() { runtime_.Clear(); }
    std::size_t listenerCount() const { return runtime_.size(); }

    void Invoke(Args... args) const {
        // Both snapshots are taken before anything runs; the list itself is not touched again, so a
        // callback may even destroy the object that owns it.
        auto persistent = persistent_.Snapshot();
        auto runtime = runtime_.Snapshot();
        Chain::Run(persistent, args...);
        Chain::Run(runtime, args...);
    }

private:
    Chain persistent_;
    Chain runtime_;
};

}  // namespace engine

#pragma once
// A plain multicast callback: run-time listeners only, called in the order added, over a snapshot
// taken when Invoke starts. Removal matches (target, operation) like CallbackList but takes away
// only the most recent matching registration, as removing a handler from a delegate chain does.
// Empty (false) while nobody is subscribed. Copies share the registrations made so far.
#include <cstddef>
#include <utility>

#include "engine/core/CallbackChain.h"

namespace engine {

template <class... Args>
class Delegate {
    using Chain = detail::CallbackChain<Args...>;

public:
    using Function = std::function<void(Args...)>;

    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void AddListener(C* target, M method) { chain_.Add(Chain::MakeMethod(target, method)); }
    void AddListener(Object* target, CallbackOp op, Function fn) {
        chain_.Add(Chain::MakeFunction(target, std::move(op), std::move(fn)));
    }
    void AddListener(CallbackOp op, Function fn) { AddListener(nullptr, std::move(op), std::move(fn)); }

    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void RemoveListener(C* target, M method) {
        chain_.RemoveLast(detail::IdentityOf(target), CallbackOp::Method(method));
    }
    void RemoveListener(const Object* target, const CallbackOp& op) {
        chain_.RemoveLast(target ? detail::IdentityOf(target) : nullptr, op);
    }
    void RemoveListener(const CallbackOp& op) { RemoveListener(static_cast<const Object*>(nullptr), op); }
    void Clear() { chain_.Clear(); }

    std::size_t size() const { return chain_.size(); }
    bool empty() const { return chain_.empty(); }
    explicit operator bool() const { return !empty(); }

    void Invoke(Args... args) const { Chain::Run(chain_.Snapshot(), args...); }

private:
    Chain chain_;
};

}  // namespace engine

#pragma once
// The ordered entries behind CallbackList and Delegate. Entries are never edited in place: every
// change publishes a new vector, so a dispatch that holds the old one runs over exactly the
// entries that were registered when it began (changes made by callbacks count from the next one).
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/CallbackOp.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine::detail {

template <class T>
const void* IdentityOf(const T* p) {
    if constexpr (std::is_polymorphic_v<T>)
        return dynamic_cast<const void*>(p);
    else
        return static_cast<const void*>(p);
}

template <class... Args>
struct CallbackEntry {
    // An engine object as target: the entry is skipped once it is destroyed, and Instantiate points
    // it at the clone's copy when the target lies inside the cloned hierarchy.
    RefBase target;
    bool tracked = false;
    const void* identity = nullptr;  // any other target, or none
    CallbackOp op;
    std::function<void(Object*, Args...)> call;

    bool Alive() const { return !tracked || target.object() != nullptr; }
    const void* Identity() const { return tracked ? IdentityOf(target.object()) : identity; }
    bool Matches(const void* id, const CallbackOp& o) const { return Alive() && Identity() == id && op == o; }
};

template <class... Args>
class CallbackChain {
public:
    using Entry = CallbackEntry<Args...>;
    using Function = std::function<void(Args...)>;

    template <class C, class M>
    static Entry MakeMethod(C* target, M method) {
        Entry e;
        e.op = CallbackOp::Method(method);
        if constexpr (std::is_base_of_v<Object, C>) {
            e.tracked = target != nullptr;
            e.target.Reset(target);
            e.call = [method](Object* o, Args... args) { std::invoke(method, static_cast<C*>(o), args...); };
        } else {
            e.identity = IdentityOf(target);
            e.call = [method, target](Object*, Args... args) { std::invoke(method, target, args...); };
        }
        return e;
    }
    static Entry MakeFunction(Object* target, const CallbackOp& op, Function fn) {
        Entry e;
        e.tracked = target != nullptr;
        e.target.Reset(target);
        e.op = op;
        e.call = [fn = std::move(fn)](Object*, Args... args) {
            if (fn) fn(args...);
        };
        return e;
    }

    CallbackChain() = default;
    // Copies each entry (so that Instantiate sees and remaps the copied targets).
    CallbackChain DeepCopy() const {
        CallbackChain copy;
        if (entries_ && !entries_->empty()) {
            auto list = std::make_shared<std::vector<Entry>>();
            list->reserve(entries_->size());
            for (const Entry& e : *entries_) list->push_back(e);
            copy.entries_ = std::move(list);
        }
        return copy;
    }

    void Add(Entry entry) {
        Edit([&](std::vector<Entry>& list) { list.push_back(std::move(entry)); });
    }
    void RemoveAll(const void* id, const CallbackOp& op) {
        if (!Contains(id, op)) return;
        Edit([&](std::vector<Entry>& list) {
            std::erase_if(list, [&](const Entry& e) { return e.Matches(id, op); });
        });
    }
    void RemoveLast(const void* id, const CallbackOp& op) {
        if (!Contains(id, op)) return;
        Edit([&](std::vector<Entry>& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it)
                if (it->Matches(id, op)) {
                    list.erase(std::next(it).base());
                    return;
                }
        });
    }
    void Clear() { entries_.reset(); }

    std::size_t size() const { return entries_ ? entries_->size() : 0; }
    bool empty() const { return size() == 0; }

    std::shared_ptr<const std::vector<Entry>> Snapshot() const { return entries_; }
    static void Run(const std::shared_ptr<const std::vector<Entry>>& list, Args... args) {
        if (!list) return;
        for (const Entry& e : *list)
            if (e.Alive()) e.call(e.target.object(), args...);
    }

private:
    bool Contains(const void* id, const CallbackOp& op) const {
        if (!entries_) return false;
        for (const Entry& e : *entries_)
            if (e.Matches(id, op)) return true;
        return false;
    }
    template <class F>
    void Edit(F&& edit) {
        auto list = std::make_shared<std::vector<Entry>>();
        if (entries_) {
            list->reserve(entries_->size() + 1);
            for (const Entry& e : *entries_)
                if (e.Alive()) list->push_back(e);  // entries of destroyed targets are dropped here
        }
        edit(*list);
        if (list->empty())
            entries_.reset();
        else
            entries_ = std::move(list);
    }

    std::shared_ptr<const std::vector<Entry>> entries_;
};

}  // namespace engine::detail

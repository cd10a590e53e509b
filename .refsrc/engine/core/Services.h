#pragma once
// The engine's run-time services: facts and hooks that one part of the game offers and another
// asks for, looked up by type. Each Engine has its own (Engine::Services()), so a new engine starts
// with none and they go with it.
//
// Three ways in:
//   Provide<T>(service, owner)   a service that lives elsewhere; with an owner (normally the
//                                component implementing it) Find reads null once the owner is
//                                destroyed, without a Withdraw.
//   Provide<T>(shared_ptr)       a service the registry keeps alive until it is replaced,
//                                withdrawn or the engine goes.
//   Get<T>()                     state with defaults (T{}): the provided T, or one the registry
//                                makes on first use and keeps.
// A later Provide<T> replaces the earlier one. Find<T> never makes anything.
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Ref.h"

namespace engine {

class Services {
public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    template <class T>
    void Provide(std::type_identity_t<T>& service, const Object* owner = nullptr) {
        Entry& e = entries_[Key<T>()];
        e = Entry{};
        e.service = &service;
        e.owned = owner != nullptr;
        e.owner = Ref<Object>(const_cast<Object*>(owner));
    }

    template <class T>
    void Provide(std::shared_ptr<std::type_identity_t<T>> service) {
        Entry& e = entries_[Key<T>()];
        e = Entry{};
        e.service = service.get();
        e.kept = std::move(service);
    }

    // Withdraws `service` if it is the one provided for T (a newer provider stays).
    template <class T>
    void Withdraw(const std::type_identity_t<T>& service) {
        auto it = entries_.find(Key<T>());
        if (it != entries_.end() && it->second.service == static_cast<const void*>(&service))
            entries_.erase(it);
    }
    // Withdraws whatever is provided for T.
    template <class T>
    void Withdraw() {
        entries_.erase(Key<T>());
    }

    // The service provided for T, or null (none, withdrawn, or its owner destroyed).
    template <class T>
    T* Find() const {
        auto it = entries_.find(Key<T>());
        if (it == entries_.end() || !it->second.Live()) return nullptr;
        return static_cast<T*>(it->second.service);
    }

    // The object behind the service provided for T with an owner, or null.
    template <class T>
    Object* OwnerOf() const {
        auto it = entries_.find(Key<T>());
        return it != entries_.end() && it->second.Live() ? it->second.owner.get() : nullptr;
    }

    template <class T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        auto made = std::make_shared<T>();
        T& ref = *made;
        Provide<T>(std::move(made));
        return ref;
    }

    // Drops every service (the engine does this when it goes, after its objects).
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        void* service = nullptr;
        bool owned = false;
        Ref<Object> owner;
        std::shared_ptr<void> kept;
        bool Live() const { return !owned || owner.get() != nullptr; }
    };

    // One address per type. Not typeid: libstdc++ compares type names as text, and clang names the
    // types of anonymous namespaces alike in every file, so two files' private `State` structs
    // would share one entry (and read each other's memory).
    template <class T>
    static const void* Key() {
        static const char tag = 0;
        return &tag;
    }

    std::unordered_map<const void*, Entry> entries_;
};

}  // namespace engine

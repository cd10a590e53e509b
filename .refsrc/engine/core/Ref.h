#pragma once
// A weak handle to an engine Object. It compares equal to null once the object was destroyed,
// so stale references are safe to test: `if (target) target->...`.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class RefBase;

namespace detail {
// While an object hierarchy is being cloned, every Ref copied into the clone registers here so
// that references into the original hierarchy can be pointed at their copies afterwards.
struct CloneContext {
    std::vector<RefBase*> refs;
    static CloneContext*& Current();
};
}  // namespace detail

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* object) { Reset(object); }
    RefBase(const RefBase& other) : object_(other.object_), life_(other.life_) { RegisterWithClone(); }
    // Safe for self-assignment: two plain copies.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    RefBase& operator=(const RefBase& other) {
        object_ = other.object_;
        life_ = other.life_;
        return *this;
    }
    ~RefBase() { UnregisterFromClone(); }

    Object* object() const { return life_ && life_->object ? object_ : nullptr; }
    void Reset(Object* object) {
        object_ = object;
        life_ = object ? object->lifetime() : nullptr;
    }

private:
    void RegisterWithClone() {
        if (auto* ctx = detail::CloneContext::Current()) ctx->refs.push_back(this);
    }
    void UnregisterFromClone() {
        if (auto* ctx = detail::CloneContext::Current()) std::erase(ctx->refs, this);
    }

    Object* object_ = nullptr;
    std::shared_ptr<detail::Lifetime> life_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : RefBase(ToObject(object)) {}
    Ref(T& object) : RefBase(ToObject(&object)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : RefBase(ToObject(static_cast<T*>(other.get()))) {}

    T* get() const {
        Object* o = object();
        if constexpr (std::is_same_v<T, Object>)
            return o;
        else
            return static_cast<T*>(o);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    static Object* ToObject(T* p) {
        if constexpr (std::is_same_v<T, Object>)
            return p;
        else
            return static_cast<Object*>(p);
    }
};

}  // namespace engine

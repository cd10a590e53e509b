#pragma once
// Base of everything the engine hands out by reference: scene objects, components and data assets.
// An Object knows whether it is still alive; Ref<T> (Ref.h) reads that, so a reference to a
// destroyed object compares equal to null instead of dangling.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every Ref to it. The object clears `object` when it dies.
struct Lifetime {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    Object(const Object& other);  // a copy is a new object: new id, new lifetime, same name
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::int64_t GetInstanceID() const { return instanceId_; }

    const std::shared_ptr<detail::Lifetime>& lifetime() const { return lifetime_; }

protected:
    // Called when the object stops existing for the game (before its memory goes).
    void MarkDead() { lifetime_->object = nullptr; }

private:
    std::string name_;
    std::int64_t instanceId_;
    std::shared_ptr<detail::Lifetime> lifetime_;
};

}  // namespace engine

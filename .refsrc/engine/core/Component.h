#pragma once
// A behaviour attached to a GameObject. The engine calls its hooks in this order:
//   Awake      once, when the component exists on an object that is active in the hierarchy
//              (inside AddComponent / SetActive / Instantiate; on scene load, after every object
//              of the scene exists);
//   OnEnable   right after Awake and whenever it becomes enabled and active in the hierarchy;
//   Start      once, before its first FixedUpdate or Update;
//   FixedUpdate per physics step, then contact and trigger calls;
//   Update, LateUpdate per frame;
//   OnDisable  whenever it stops being enabled and active in the hierarchy (also before destroy);
//   OnDestroy  once, at the end of the frame in which it was destroyed, only if Awake ran.
// Components of all objects run in the order of (executionOrder, creation); see SetExecutionOrder.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lower runs first; equal orders run in creation order. Set before the first frame.
    int executionOrder() const { return executionOrder_; }
    void SetExecutionOrder(int order);

    // Routines: C++20 coroutines resumed once per frame. The first segment runs inside the call.
    // They stop when this component's object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Copies this component for Instantiate; classes declare ENGINE_COMPONENT(Class) to get it.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    virtual const char* TypeName() const { return typeid(*this).name(); }

    // Destroyed (or marked for destruction at the end of this frame).
    bool IsBeingDestroyed() const { return markedForDestroy_; }
    bool awakened() const { return awoken_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The bodies here tell the engine that a class does not use the hook, so its passes skip the
    // component from then on. An override therefore never calls these bodies.
    virtual void FixedUpdate() { unusedHooks_ |= kFixedUpdateHook; }
    virtual void Update() { unusedHooks_ |= kUpdateHook; }
    virtual void LateUpdate() { unusedHooks_ |= kLateUpdateHook; }
    virtual void OnDestroy() {}
    // The application is paused (true) and resumed (false), e.g. by Engine::Suspend.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The window gained (true) or lost (false) the focus; see Engine::SetApplicationFocus.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool markedForDestroy_ = false;
    bool dead_ = false;  // OnDestroy ran
    int executionOrder_ = 0;
    std::uint64_t sequence_ = 0;  // creation order, assigned by the world

    static constexpr std::uint8_t kFixedUpdateHook = 1;
    static constexpr std::uint8_t kUpdateHook = 2;
    static constexpr std::uint8_t kLateUpdateHook = 4;
    std::uint8_t unusedHooks_ = 0;  // hooks whose base body ran: the class does not override them
};

}  // namespace engine

// Inside a component class: gives it Instantiate support (a member-wise copy) and its name.
#define ENGINE_COMPONENT(Class)                                   \
public:                                                           \
    std::unique_ptr<::engine::Component> Clone() const override { \
        return std::make_unique<Class>(*this);                    \
    }                                                             \
    const char* TypeName() const override {                       \
        return #Class;                                            \
    }                                                             \
                                                                  \
private:

/*
 * Passes a component's questions to its object and its requests to the current engine, so most
 * calls need one or both to exist.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// The remaining Component members take their defaults: a copy has no object, has not woken or
// started, and carries sequence 0.
Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), executionOrder_(other.executionOrder_) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(const std::string& tag) const {
    return gameObject_->CompareTag(tag);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // Without an object there is nothing to notify, so only the flag changes; otherwise the engine
    // handles the switch.
    if (gameObject_ == nullptr) {
        enabled_ = enabled;
        return;
    }
    if (enabled)
        Engine::Current().EnableComponent(*this);
    else
        Engine::Current().DisableComponent(*this);
}

void Component::SetExecutionOrder(int order) {
    executionOrder_ = order;
    // TryCurrent lets the order be set before an engine exists.
    if (Engine* e = Engine::TryCurrent()) e->SortOrderDirty();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // A handle without state is ignored.
    if (handle.state()) Engine::Current().StopRoutine(handle.state());
}

void Component::StopAllRoutines() {
    Engine::Current().StopRoutinesOf(*this);
}

}  // namespace engine

/*
 * Gives each Object its own id and a shared lifetime record, which the destructor clears so that
 * Refs read null.
 */
#include "engine/core/Object.h"

#include "engine/core/Ref.h"

namespace engine {

namespace {
std::int64_t g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++), lifetime_(std::make_shared<detail::Lifetime>()) {
    lifetime_->object = this;
}

Object::Object(const Object& other) : Object() {
    name_ = other.name_;
}

Object::~Object() {
    // Harmless if MarkDead already ran.
    MarkDead();
}

detail::CloneContext*& detail::CloneContext::Current() {
    static CloneContext* current = nullptr;
    return current;
}

}  // namespace engine

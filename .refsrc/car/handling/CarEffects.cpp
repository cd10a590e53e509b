/*
 * Looks the effects service up on the current engine, and names its owner only while this object
 * is the one provided.
 */
#include "car/handling/CarEffects.h"

#include "engine/core/Engine.h"

CarEffects* CarEffects::Current() {
    return engine::FindService<CarEffects>();
}

engine::Object* CarEffects::CallbackTarget() const {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr || this != engine->Services().Find<CarEffects>()) return nullptr;
    return engine->Services().OwnerOf<CarEffects>();
}

/*
 * Shares one process-wide effects pointer, handed out only while its owner reference tests true;
 * SetCurrent clears both when either argument is null.
 */
#include "car/handling/CarEffects.h"

#include "engine/core/Object.h"

namespace {
CarEffects* g_effects = nullptr;
engine::Ref<engine::Object> g_owner;
}  // namespace

CarEffects* CarEffects::Current() {
    return g_owner ? g_effects : nullptr;
}

void CarEffects::SetCurrent(CarEffects* effects, engine::Object* owner) {
    g_effects = owner ? effects : nullptr;
    g_owner = effects ? owner : nullptr;
}

engine::Object* CarEffects::CallbackTarget() const {
    return this == Current() ? g_owner.get() : nullptr;
}

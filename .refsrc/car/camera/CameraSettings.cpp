/*
 * Looks for a store choice among the engine's services and uses the default store when there is no
 * choice or its pointer is null.
 */
#include "car/camera/CameraSettings.h"

#include "engine/core/Engine.h"

namespace {
struct StoreChoice {
    engine::SettingsStore* store = nullptr;
};
}  // namespace

engine::SettingsStore& CameraSettings::Store() {
    const StoreChoice* choice = engine::FindService<StoreChoice>();
    return choice && choice->store ? *choice->store : engine::SettingsStore::Default();
}

void CameraSettings::SetStore(engine::SettingsStore* store) {
    engine::Engine::Current().Services().Get<StoreChoice>().store = store;
}

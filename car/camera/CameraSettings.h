#pragma once
// Where the cameras keep "CameraIndex": the process-wide settings store unless a test points
// them at another one.
#include "engine/storage/SettingsStore.h"

class CameraSettings {
public:
    static engine::SettingsStore& Store() {
        return override_ ? *override_ : engine::SettingsStore::Default();
    }
    // nullptr restores the process-wide store.
    static void SetStore(engine::SettingsStore* store) { override_ = store; }

private:
    static inline engine::SettingsStore* override_ = nullptr;
};

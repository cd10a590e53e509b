#pragma once
// Where the cameras keep "CameraIndex": the process-wide settings store unless the current engine
// is pointed at another one (tests do; a new engine is not).
#include "engine/storage/SettingsStore.h"

class CameraSettings {
public:
    static engine::SettingsStore& Store();
    // nullptr restores the process-wide store.
    static void SetStore(engine::SettingsStore* store);
};

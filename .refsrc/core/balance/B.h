#pragma once
// The balance settings, by branch. The "Settings" asset is loaded on first use and again only if
// the loaded one went away. Without it every branch is null (the load error is logged): the asset
// is required.
#include "core/balance/C.h"
#include "core/balance/Settings.h"
#include "engine/core/Ref.h"

class B {
public:
    static constexpr const char* kSettingsPath = "Settings";
    static constexpr float SpeedInHourMultiplier = C::KPHMult;  // metres per second to km/h

    static GameBalance::GameSettings* GameSettings();
    static GameBalance::GraphicsSettings* GraphicsSettings();
    static GameBalance::LayerSettings* LayerSettings();
    static GameBalance::SoundSettings* SoundSettings();
    static GameBalance::ResourcesSettings* ResourcesSettings();

private:
    static GameBalance::Settings* Settings();
    // The game's own name for the field.
    // NOLINTNEXTLINE(bugprone-reserved-identifier)
    static inline engine::Ref<GameBalance::Settings> _Settings;
};

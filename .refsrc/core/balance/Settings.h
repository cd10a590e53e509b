/*
 * Ties the separate balance sections into one loadable asset. The sections are held by value, so
 * the references handed out by the accessors stay valid only as long as this object lives.
 */
#pragma once
// Root of the balance settings: the asset at resource path "Settings", read through B.
#include "core/balance/GameSettings.h"
#include "core/balance/GraphicsSettings.h"
#include "core/balance/LayerSettings.h"
#include "core/balance/ResourcesSettings.h"
#include "core/balance/SoundSettings.h"
#include "engine/core/ScriptableObject.h"

namespace GameBalance {

class Settings : public engine::ScriptableObject {
    ENGINE_ASSET(Settings)
public:
    // The GameBalance:: qualifier is needed: inside this class the plain name GameSettings means
    // the accessor below, not the type.
    GameBalance::GameSettings m_GameSettings;
    GameBalance::GraphicsSettings m_GraphicsSettings;
    GameBalance::LayerSettings m_LayerSettings;
    GameBalance::SoundSettings m_SoundSettings;
    GameBalance::ResourcesSettings m_ResourcesSettings;

    GameBalance::GameSettings& GameSettings() { return m_GameSettings; }
    GameBalance::GraphicsSettings& GraphicsSettings() { return m_GraphicsSettings; }
    GameBalance::LayerSettings& LayerSettings() { return m_LayerSettings; }
    GameBalance::SoundSettings& SoundSettings() { return m_SoundSettings; }
    GameBalance::ResourcesSettings& ResourcesSettings() { return m_ResourcesSettings; }

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace GameBalance

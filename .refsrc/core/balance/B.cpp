/*
 * Hands out the branches of one settings asset that is loaded on demand. The public getters all go
 * through Settings(), which fills the shared _Settings reference when it is empty.
 */
#include "core/balance/B.h"

#include "engine/core/Resources.h"

GameBalance::Settings* B::Settings() {
    // A failed load leaves the reference empty, so the next call tries again.
    if (!_Settings) _Settings = engine::Resources::Load<GameBalance::Settings>(kSettingsPath);
    return _Settings.get();
}

GameBalance::GameSettings* B::GameSettings() {
    GameBalance::Settings* s = Settings();
    // Passes a missing asset on as null instead of calling into it; the four getters below do the
    // same, so callers must test the result.
    return s ? &s->GameSettings() : nullptr;
}

GameBalance::GraphicsSettings* B::GraphicsSettings() {
    GameBalance::Settings* s = Settings();
    return s ? &s->GraphicsSettings() : nullptr;
}

GameBalance::LayerSettings* B::LayerSettings() {
    GameBalance::Settings* s = Settings();
    return s ? &s->LayerSettings() : nullptr;
}

GameBalance::SoundSettings* B::SoundSettings() {
    GameBalance::Settings* s = Settings();
    return s ? &s->SoundSettings() : nullptr;
}

GameBalance::ResourcesSettings* B::ResourcesSettings() {
    GameBalance::Settings* s = Settings();
    return s ? &s->ResourcesSettings() : nullptr;
}

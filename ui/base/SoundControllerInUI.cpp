/*
 * Plays interface clips through one persistent player with a growing pool of audio sources. The
 * static PlayAudioClip finds the player registered as a service or creates it, from the configured
 * template if that yields one and from scratch otherwise. Play then takes an idle source or adds
 * one, so overlapping clips do not cut each other off. Awake registers the player, so it must have
 * run before Instance can find it.
 */
#include "ui/base/SoundControllerInUI.h"

#include "car/sound/GameMixer.h"
#include "core/balance/B.h"
#include "core/balance/ResourcesSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

namespace Orrindale::Kestova {

SoundControllerInUI* SoundControllerInUI::Instance() {
    return engine::FindService<SoundControllerInUI>();
}

void SoundControllerInUI::PlayAudioClip(const std::shared_ptr<engine::AudioClip>& clip) {
    // Checked before the lookup, so that a null clip does not bring a player into being.
    if (!clip) return;
    SoundControllerInUI* player = Instance();
    if (player == nullptr) player = &Create();
    player->Play(clip);
}

SoundControllerInUI& SoundControllerInUI::Create() {
    const GameBalance::ResourcesSettings* resources = B::ResourcesSettings();
    if (resources != nullptr && !resources->SoundControllerInUI().empty())
        if (engine::GameObject* made = engine::Templates::Find(resources->SoundControllerInUI()))
            if (made->GetComponent<SoundControllerInUI>() != nullptr) {
                engine::GameObject& object = engine::Engine::Current().Instantiate(*made);
                // The copy registers itself in Awake; if no player is registered after this, the
                // code goes on to build one.
                object.SetActive(true);
                if (SoundControllerInUI* player = Instance()) return *player;
            }
    return Build(engine::GameObject::Create("SoundControllerInUI"));
}

SoundControllerInUI& SoundControllerInUI::Build(engine::GameObject& root) {
    engine::GameObject& sourceObject = engine::GameObject::Create("Source", &root.transform());
    auto& source = sourceObject.AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    PrepareSource(source);
    auto& player = root.AddComponent<SoundControllerInUI>();
    player.SourceRef = &source;
    return player;
}

// Applied before each play as well as when building, so cloned sources get the same flat sound,
// unaffected by a listener pause, on the interface mixer group.
void SoundControllerInUI::PrepareSource(engine::AudioSource& source) {
    source.SetSpatialBlend(0.0f);
    source.SetIgnoreListenerPause(true);
    source.SetOutputAudioMixerGroup(GameMixer::Ui());
}

void SoundControllerInUI::Awake() {
    // A second player removes its whole object and returns before Provide, so the first stays the
    // registered one.
    if (SoundControllerInUI* current = Instance(); current != nullptr && current != this) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    engine::Engine::Current().Services().Provide<SoundControllerInUI>(*this, this);
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void SoundControllerInUI::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    engine::AudioSource* idle = nullptr;
    for (const engine::Ref<engine::AudioSource>& pooled : SourcePool)
        if (pooled && !pooled->isPlaying()) {
            idle = pooled.get();
            break;
        }
    // Three overlapping clips leave three sources in the pool; a clip played after one of them
    // ends reuses that source.
    if (idle == nullptr) {
        engine::GameObject* made = nullptr;
        if (SourceRef)
            made = &engine::Engine::Current().Instantiate(SourceRef->gameObject(), &transform());
        else
            made = &engine::GameObject::Create("Source", &transform());
        made->SetActive(true);
        idle = made->GetComponent<engine::AudioSource>();
        if (idle == nullptr) {
            idle = &made->AddComponent<engine::AudioSource>();
            idle->SetPlayOnAwake(false);
        }
        // The first source matters most: 0, 8, 16, ... as the pool grows.
        idle->SetPriority(8 * static_cast<int>(SourcePool.size()));
        SourcePool.emplace_back(idle);
    }
    PrepareSource(*idle);
    idle->SetClip(clip);
    idle->Play();
}

}  // namespace Orrindale::Kestova

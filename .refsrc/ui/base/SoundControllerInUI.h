#pragma once
// The interface's sound player: one for the game, kept across scene changes, playing each clip on
// the first idle source of its pool (a new source from the template source SourceRef when all are
// busy). Its sources play in the mixer's "UI" group and ignore the listener's pause, so a paused
// game (the revive popup pauses audio) still clicks. Made from the resources settings' template
// ("SoundControllerInUI") on first use; without that template a plain player is made.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Orrindale::Kestova {

class SoundControllerInUI : public engine::Component {
    ENGINE_COMPONENT(SoundControllerInUI)
public:
    engine::Ref<engine::AudioSource> SourceRef;
    std::vector<engine::Ref<engine::AudioSource>> SourcePool;

    static SoundControllerInUI* Instance();
    // Nothing for an empty clip.
    static void PlayAudioClip(const std::shared_ptr<engine::AudioClip>& clip);

    void Play(const std::shared_ptr<engine::AudioClip>& clip);

    void Awake() override;

    // Sets a source up as the interface's sources are: 2D, the "UI" group, heard through a pause.
    static void PrepareSource(engine::AudioSource& source);
    // Builds a player on `root`: the component and a template source under it.
    static SoundControllerInUI& Build(engine::GameObject& root);

private:
    static SoundControllerInUI& Create();
};

}  // namespace Orrindale::Kestova

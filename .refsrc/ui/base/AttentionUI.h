#pragma once
// A tap-to-continue splash: the first touch or left click removes it, plays ClickClip and loads
// NextSceneName through the loading screen.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
}

namespace Orrindale::Kestova {

class AttentionUI : public engine::Component {
    ENGINE_COMPONENT(AttentionUI)
public:
    std::shared_ptr<engine::AudioClip> ClickClip;
    std::string NextSceneName = "MainMenuScene";

    void Update() override;
};

}  // namespace Orrindale::Kestova

#pragma once
// Pushes the player to one track (the first category's second, as the content sets it): once the
// reminders' clock is due and the track is eligible but still locked, the results screen shows this
// instead of racing again, and Continue goes to the menu opened on that track.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Orrindale::Kestova {

class TrackData;

class ForceUnlockTrack : public engine::Component {
    ENGINE_COMPONENT(ForceUnlockTrack)
public:
    const TrackData* Track = nullptr;
    std::string MainMenuScene = "MainMenu";
    engine::Ref<engine::Button> Continue;

    bool IsReady() const;
    void Show();
    void OnContinue();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Orrindale::Kestova

#pragma once
// The results screen's reminder that something waits to be unlocked in the menus: shown instead of
// racing again when the reminders' clock is due and the next unlockable is eligible. Its Unlock
// button goes to the menu, opened on that track or category; Close races the track again. Both
// leave through the loading screen, an interstitial first.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "meta/unlocks/Unlockable.h"

namespace engine {
class Button;
class RawImage;
}  // namespace engine

namespace Orrindale::Kestova {

class RemindUnlock : public engine::Component {
    ENGINE_COMPONENT(RemindUnlock)
public:
    engine::Ref<engine::RawImage> Thumbnail;
    engine::Ref<engine::Button> Close;
    engine::Ref<engine::Button> Unlock;
    std::string MainMenuScene = "MainMenu";
    std::optional<Unlockable> Next;

    // Takes the next unlockable; true when the clock is due and it is eligible.
    bool IsReady();
    void Open();
    void GoUnlock();
    void PlayAgain();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Orrindale::Kestova

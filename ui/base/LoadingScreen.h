#pragma once
// The game's loading screen: the base with the pre-load wait of the review prompt, so a pending
// review ticket is prepared before the new scene shows. Without a review prompt in the game the
// wait answers false at once, as the base does.
#include "ui/base/LoadingScreenUI.h"

namespace Orrindale::Kestova {

class LoadingScreen : public LoadingScreenUI {
    ENGINE_COMPONENT(LoadingScreen)
protected:
    bool PreLoadWait() override;
};

}  // namespace Orrindale::Kestova

#pragma once
// The game's loading screen: the base with the pre-load wait of the review prompt (a pending
// review is handled before the new scene shows). Until the review routine exists the wait answers
// false at once, as the base does.
#include "ui/base/LoadingScreenUI.h"

namespace Orrindale::Kestova {

class LoadingScreen : public LoadingScreenUI {
    ENGINE_COMPONENT(LoadingScreen)
protected:
    bool PreLoadWait() override;
};

}  // namespace Orrindale::Kestova

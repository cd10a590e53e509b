#include "ui/base/LoadingScreen.h"

namespace Orrindale::Kestova {

// The review routine (achievements and review) is not built yet; with it this answers its step.
bool LoadingScreen::PreLoadWait() {
    return false;
}

}  // namespace Orrindale::Kestova

/*
 * Passes a menu button press to the play services current at that moment, and just logs a warning
 * without them.
 */
#include "services/play/Callbacks.h"

#include "engine/core/Log.h"
#include "platform/IPlayServices.h"

namespace Orrindale::Kestova::Services {

void Callbacks::ShowLeadboards() {
    if (platform::IPlayServices* services = platform::IPlayServices::Current())
        services->ShowLeaderboardUI();
    else
        engine::Log::Warning("There are no play services to show the leaderboards.");
}

}  // namespace Orrindale::Kestova::Services

/*
 * Initialises Config and suspends the routine until it is ready, ending early if Config is unset
 * or goes away.
 */
#include "ui/startup/RemoteConfigPart.h"

namespace Orrindale::Kestova {

void RemoteConfigPart::CheckDependencies() {
    IsAssigned(Config, "Config");
}

engine::Routine RemoteConfigPart::Execute() {
    if (!Config) co_return;
    Config->Init();
    co_await engine::WaitUntil([this] { return !Config || Config->IsReady(); });
}

}  // namespace Orrindale::Kestova

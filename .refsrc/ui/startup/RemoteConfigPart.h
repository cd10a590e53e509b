#pragma once
// Start-up step: starts the remote configuration and waits until it is done or has failed (a
// failure does not stop the start-up; the assets keep their authored values).
#include "core/IntroPart.h"
#include "engine/core/Ref.h"
#include "services/LoadRemoteConfig.h"

namespace Orrindale::Kestova {

class RemoteConfigPart : public IntroPart {
    ENGINE_COMPONENT(RemoteConfigPart)
public:
    engine::Routine Execute() override;
    void CheckDependencies() override;

    engine::Ref<Services::LoadRemoteConfig> Config;
};

}  // namespace Orrindale::Kestova

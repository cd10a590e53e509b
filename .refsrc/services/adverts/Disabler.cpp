/*
 * Adds up scaled game time and, at each check, calls the manager only when its state differs from
 * the profile's flag.
 */
#include "services/adverts/Disabler.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "saves/PlayerProfile.h"
#include "services/adverts/library/AdManager.h"

namespace Orrindale::Kestova::Adverts {

void Disabler::Update() {
    Timer += engine::Time::deltaTime();
    if (Timer < kCheckSeconds) return;
    // The overshoot is dropped: 0.24 + 0.03 = 0.27 restarts from 0, not from 0.02.
    Timer = 0.0f;
    Check();
}

void Disabler::Check() {
    if (!Adverts)
        Adverts =
            engine::Ref<Fennmark::Adverts::AdManager>(engine::FindService<Fennmark::Adverts::AdManager>());
    const auto& profile = Saves::PlayerProfile::CurrentProfile();
    if (!Adverts || !profile) return;
    // EnableAdverts starts a new wait when none is running, so calling it without a difference
    // would keep resetting an interval that had already passed.
    if (!profile->DisableAdverts && Adverts->IsDisabled())
        Adverts->EnableAdverts();
    else if (profile->DisableAdverts && !Adverts->IsDisabled())
        Adverts->DisableAdverts();
}

}  // namespace Orrindale::Kestova::Adverts

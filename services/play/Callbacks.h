#pragma once
// What the menu's buttons call on the play services: ShowLeadboards opens the service's own
// leaderboard screen.
#include "core/BaseBehaviour.h"

namespace Orrindale::Kestova::Services {

class Callbacks : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(Callbacks)
public:
    void ShowLeadboards();
};

}  // namespace Orrindale::Kestova::Services

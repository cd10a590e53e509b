/*
 * Holds one race at a time together with a reference to its owner, whose destruction makes
 * Current() null.
 */
#include "car/camera/RaceLink.h"

#include "engine/core/Component.h"

namespace {
struct Registration {
    RaceLink* race = nullptr;
    engine::Ref<engine::Component> owner;
};
Registration& Current() {
    static Registration r;
    return r;
}
}  // namespace

RaceLink* RaceLink::Current() {
    Registration& r = ::Current();
    return r.race != nullptr && r.owner ? r.race : nullptr;
}

void RaceLink::Register(RaceLink& race, engine::Component& owner) {
    ::Current() = {&race, engine::Ref<engine::Component>(owner)};
}

void RaceLink::Unregister(const RaceLink& race) {
    // A race torn down late must not clear the registration of its successor.
    if (::Current().race == &race) ::Current() = {};
}

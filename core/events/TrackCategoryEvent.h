#pragma once
// A track category of the career: selected in the menus, or unlocked (two channels of this class,
// so that only the unlock reaches the achievements and the review prompt). The category lives in
// the career layer; the channel carries it by pointer and needs only its declaration.
#include "core/events/CallbackChannel.h"

namespace Orrindale::Kestova {
class TrackCategory;
}

namespace Orrindale::Kestova::Events {

class TrackCategoryEvent : public CallbackChannel<Orrindale::Kestova::TrackCategory*> {
    ENGINE_ASSET(TrackCategoryEvent)
public:
    using TrackCategoryEventCallbacks = engine::CallbackList<Orrindale::Kestova::TrackCategory*>;
};

}  // namespace Orrindale::Kestova::Events

#pragma once
// A track category of the career: one chosen on the category screen (none while the screen is
// open), one just unlocked there. The category lives in the career's layer; the channel carries it
// by pointer and needs only its declaration.
#include "core/events/CallbackChannel.h"

namespace Orrindale::Kestova {
class TrackCategory;
}

namespace Orrindale::Kestova::Events {

class TrackCategoryEvent : public CallbackChannel<Orrindale::Kestova::TrackCategory*> {
    ENGINE_ASSET(TrackCategoryEvent)
public:
    using TrackCategoryCallbacks = engine::CallbackList<Orrindale::Kestova::TrackCategory*>;
};

}  // namespace Orrindale::Kestova::Events

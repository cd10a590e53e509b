#pragma once
// A trophy earned on a track (the trophy's value: 1 bronze, 2 silver, 3 gold; the track's
// definition): the results screen announces each new one. The track lives in the road layer; the
// channel carries it by pointer and needs only its declaration.
#include <cstdint>

#include "core/events/CallbackChannel.h"

namespace Orrindale::Kestova {
class TrackData;
}

namespace Orrindale::Kestova::Events {

class TrophyEvent : public CallbackChannel<std::uint8_t, Orrindale::Kestova::TrackData*> {
    ENGINE_ASSET(TrophyEvent)
public:
    using TrophyEarned = engine::CallbackList<std::uint8_t, Orrindale::Kestova::TrackData*>;
};

}  // namespace Orrindale::Kestova::Events

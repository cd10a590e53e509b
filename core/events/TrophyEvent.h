#pragma once
// A trophy awarded on a track by the results screen. The trophy and the track live in the career
// and road layers; the channel carries the trophy by its value (Bronze 1, Silver 2, Gold 3) and the
// track by pointer, and needs only their declarations.
#include <cstdint>

#include "core/events/CallbackChannel.h"

namespace Orrindale::Kestova {
enum class Trophy : std::uint8_t;
class TrackData;
}  // namespace Orrindale::Kestova

namespace Orrindale::Kestova::Events {

class TrophyEvent : public CallbackChannel<Orrindale::Kestova::Trophy, Orrindale::Kestova::TrackData*> {
    ENGINE_ASSET(TrophyEvent)
public:
    using TrophyEventCallbacks =
        engine::CallbackList<Orrindale::Kestova::Trophy, Orrindale::Kestova::TrackData*>;
};

}  // namespace Orrindale::Kestova::Events

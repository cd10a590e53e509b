/*
 * Ties the generic event listener to the track category channel; the class adds no behaviour of
 * its own and takes over the base constructors.
 */
#pragma once
#include "core/events/TrackCategoryEvent.h"
#include "core/listeners/GameEventListener.h"

namespace Orrindale::Kestova::EventListeners {

using TrackCategoryCallbacks = engine::CallbackList<Orrindale::Kestova::TrackCategory*>;

class TrackCategoryListener : public GameEventListener<Events::TrackCategoryEvent> {
    ENGINE_COMPONENT(TrackCategoryListener)
public:
    using GameEventListener::GameEventListener;
};

}  // namespace Orrindale::Kestova::EventListeners

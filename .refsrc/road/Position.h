#pragma once
// Diagnostic: keeps the track position of its own object up to date, once per frame, so the
// position along the road can be inspected while driving. Nothing in the game reads it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "road/Track.h"
#include "road/TrackPosition.h"

namespace Orrindale::Kestova {

class Position : public engine::Component {
    ENGINE_COMPONENT(Position)
public:
    engine::Ref<Track> track;
    TrackPosition position;

    void SetTrack(Track* t) { track = t; }
    engine::Vector3 GetTrackCoords() const { return position.coords; }
    float GetTrackDistance() const { return position.distance; }

    void Update() override;
};

}  // namespace Orrindale::Kestova

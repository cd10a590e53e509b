#pragma once
// Sizes the out-of-bounds trigger under a whole track when it starts: the track's horizontal
// extent plus `expansion`, hanging downward so that its top face lies at the middle of the
// track's height range plus `offset.y`.
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/BoxCollider.h"

namespace Orrindale::Kestova {

class Track;

class TrackBounds : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(TrackBounds)
public:
    engine::Ref<Track> track;
    engine::Vector3 expansion{0.0f};
    engine::Vector3 offset{0.0f};
    engine::Ref<engine::BoxCollider> trigger;

    void CheckDependencies() override;
    void Start() override;
    // What Start does, for builders that need the box before the first frame.
    void Apply();
};

}  // namespace Orrindale::Kestova

/*
 * Fits a box trigger to a track's corner points, converted into this object's local axes.
 */
#include "road/TrackBounds.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "road/Track.h"

namespace Orrindale::Kestova {

void TrackBounds::CheckDependencies() {
    IsAssigned(track, "track");
    IsAssigned(trigger, "trigger");
}

void TrackBounds::Start() {
    Apply();
}

void TrackBounds::Apply() {
    if (!track || !trigger) return;
    const engine::Transform& t = transform();
    const engine::Vector3 m = t.InverseTransformVector(track->min);
    const engine::Vector3 M = t.InverseTransformVector(track->max);
    const engine::Vector3 X = t.InverseTransformVector(expansion);
    // Rotation can turn the differences negative, hence the absolute values. With local heights 0
    // to 20, expansion 10 and no offset, the box is 30 high and centred at -5, so it spans -20 to
    // 10.
    trigger->SetSize(
        engine::Vector3(std::abs(M.x - m.x + X.x), std::abs(M.y - m.y + X.y), std::abs(M.z - m.z + X.z)));
    trigger->SetCenter(engine::Vector3((m.x + M.x) * 0.5f + offset.x, m.y - X.y * 0.5f + offset.y,
                                       (m.z + M.z) * 0.5f + offset.z));
}

}  // namespace Orrindale::Kestova

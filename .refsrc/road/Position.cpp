/*
 * Each frame asks the track to locate the object's world position.
 */
#include "road/Position.h"

#include "engine/core/Transform.h"

namespace Orrindale::Kestova {

void Position::Update() {
    if (track) track->GetPosition(transform().position(), position);
}

}  // namespace Orrindale::Kestova

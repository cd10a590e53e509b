#pragma once
// A trigger volume below the road: the player's car entering it has fallen off. Every such entry
// while the race runs is reported; the race decides what it means.
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/BoxCollider.h"

namespace Orrindale::Kestova {

class OutOfBounds : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(OutOfBounds)
public:
    engine::Ref<engine::BoxCollider> trigger;

    // The trigger's box holds the world point (the traffic spawner keeps cars out of it).
    bool Contains(const engine::Vector3& worldPoint) const;

    void CheckDependencies() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Orrindale::Kestova

#pragma once
// A blob shadow on a piece of scenery: its object is there exactly when the race's shadow setting
// is on, decided once when it is created.
#include "core/BaseBehaviour.h"

namespace Orrindale::Kestova {

class BlobShadow : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(BlobShadow)
protected:
    void Awake() override;
};

}  // namespace Orrindale::Kestova

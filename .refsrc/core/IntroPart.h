#pragma once
// One step of the start-up scene: Execute() returns a routine that resumes once per frame until
// the step is finished. The start-up runs its steps one after the other, in the scene's order.
#include "core/BaseBehaviour.h"
#include "engine/core/Routine.h"

namespace Orrindale::Kestova {

class IntroPart : public Orrindale::BaseBehaviour {
public:
    virtual engine::Routine Execute() = 0;
};

}  // namespace Orrindale::Kestova

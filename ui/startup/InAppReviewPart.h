#pragma once
// Start-up step: runs the review prompt's preparation a step per frame until it has nothing more
// to wait for (a ticket is ready, the request failed, or none is wanted). The career's rule for
// wanting one goes into the prompt first.
#include "core/IntroPart.h"
#include "engine/core/Ref.h"
#include "services/play/InAppReview.h"

namespace Orrindale::Kestova {

class InAppReviewPart : public IntroPart {
    ENGINE_COMPONENT(InAppReviewPart)
public:
    engine::Ref<Services::InAppReview> Review;  // the game's one when not set

    engine::Routine Execute() override;
    void CheckDependencies() override;
};

}  // namespace Orrindale::Kestova

/*
 * Passes the pre-load wait on to the review prompt's LoadRoutine, looking the prompt up anew on
 * each call.
 */
#include "ui/base/LoadingScreen.h"

#include "engine/core/Engine.h"
#include "services/play/InAppReview.h"

namespace Orrindale::Kestova {

bool LoadingScreen::PreLoadWait() {
    Services::InAppReview* review = engine::FindService<Services::InAppReview>();
    return review != nullptr && review->LoadRoutine();
}

}  // namespace Orrindale::Kestova

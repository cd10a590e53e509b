/*
 * Polls the review service's LoadRoutine until it returns false; if the first call does, or there
 * is no service, no frame is spent waiting.
 */
#include "ui/startup/InAppReviewPart.h"

#include "ui/achievements/ReviewTicketRule.h"

namespace Orrindale::Kestova {

void InAppReviewPart::CheckDependencies() {
    IsAssigned(Review, "Review");
}

engine::Routine InAppReviewPart::Execute() {
    ReviewTicketRule::Install();
    if (!Review) Review = engine::Ref<Services::InAppReview>(Services::InAppReview::GetInstance());
    while (Review && Review->LoadRoutine()) co_await engine::NextFrame();
}

}  // namespace Orrindale::Kestova

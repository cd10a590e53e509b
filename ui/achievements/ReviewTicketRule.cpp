/*
 * Answers whether a review ticket is wanted: no without a current profile, no when the next
 * unlockable is missing or has no category, otherwise whatever the category's eligibility check
 * says.
 */
#include "ui/achievements/ReviewTicketRule.h"

#include "meta/unlocks/UnlockSystem.h"
#include "saves/PlayerProfile.h"
#include "services/play/InAppReview.h"

namespace Orrindale::Kestova {

bool ReviewTicketRule::Wanted() {
    if (!Saves::PlayerProfile::CurrentProfile()) return false;
    const std::optional<Unlockable> next = UnlockSystem::NextUnlockable();
    return next && next->Category != nullptr && UnlockSystem::IsCategoryEligeble(next->Category);
}

void ReviewTicketRule::Install() {
    Services::InAppReview::SetTicketRule(&ReviewTicketRule::Wanted);
}

}  // namespace Orrindale::Kestova

#include "ui/menus/InitMainMenu.h"

#include "meta/unlocks/TrackCategories.h"
#include "saves/PlayerProfile.h"
#include "ui/menus/SelectTrackMenuUI.h"

namespace Orrindale::Kestova {

using Saves::PlayerProfile;

void InitMainMenu::Start() {
    if (!PlayerProfile::CurrentProfile()) return;
    std::uint32_t& last = PlayerProfile::Current().LastCategoryId;
    if (last == 0) return;
    const TrackCategories* table = TrackCategories::Instance();
    TrackCategory* category = table != nullptr ? table->Find(last) : nullptr;
    if (TrackMenu) TrackMenu->Category = category;
    last = 0;
    // Opening on the track screen skips the category screen, which would have told the tier
    // filter; without this any car could start there.
    if (const Events::TrackCategoryEvent* channel = OnSelectCategory.get()) channel->Dispatch(category);
}

}  // namespace Orrindale::Kestova

/*
 * Writes into the current profile the screen to open and the id to focus there; with no profile,
 * or with a request already stored, both calls leave everything as it was.
 */
#include "ui/menus/MenuSteering.h"

#include "meta/unlocks/TrackCategory.h"
#include "road/TrackData.h"
#include "saves/PlayerProfile.h"

namespace Orrindale::Kestova {

using Saves::PlayerProfile;

void MenuSteering::ToTrack(const TrackData& track) {
    if (!PlayerProfile::CurrentProfile() || PlayerProfile::Current().InitialMainMenuScreen != 0) return;
    Saves::Profile& profile = PlayerProfile::Current();
    // A track without a category leaves LastCategoryId untouched, while the screen and the focus
    // are still set.
    if (const TrackCategory* category = track.Category.get()) profile.LastCategoryId = category->Id;
    profile.FocusTrack = track.Id;
    profile.InitialMainMenuScreen = 2;
}

void MenuSteering::ToCategory(const TrackCategory& category) {
    if (!PlayerProfile::CurrentProfile() || PlayerProfile::Current().InitialMainMenuScreen != 0) return;
    Saves::Profile& profile = PlayerProfile::Current();
    profile.FocusCategory = category.Id;
    profile.InitialMainMenuScreen = 1;
}

}  // namespace Orrindale::Kestova

/*
 * Announces one track or category and lets the player unlock it or race it. Track or Category must
 * be set before Open, which fills the widgets, sets the buttons from what UnlockSystem answers and
 * keeps in NextTrack what Play will race. A successful OnBuy swaps Buy for Play without reopening
 * the popup. OnPlay hands NextTrack to Loading, and OnClose brings back the screen parts that Open
 * hid.
 */
#include "ui/menus/NewTrackPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "meta/Loading.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/UnlockSystem.h"
#include "road/TrackData.h"
#include "saves/PlayerProfile.h"
#include "ui/base/StringFormat.h"
#include "ui/menus/MenuSprites.h"

namespace Orrindale::Kestova {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class T>
void Show(const engine::Ref<T>& widget, bool shown) {
    if (widget) widget->gameObject().SetActive(shown);
}

}  // namespace

void NewTrackPopup::OnEnable() {
    if (Buy) Buy->onClick.AddListener(this, &NewTrackPopup::OnBuy);
    if (Play) Play->onClick.AddListener(this, &NewTrackPopup::OnPlay);
    if (Close) Close->onClick.AddListener(this, &NewTrackPopup::OnClose);
}

void NewTrackPopup::OnDisable() {
    if (Buy) Buy->onClick.RemoveListener(this, &NewTrackPopup::OnBuy);
    if (Play) Play->onClick.RemoveListener(this, &NewTrackPopup::OnPlay);
    if (Close) Close->onClick.RemoveListener(this, &NewTrackPopup::OnClose);
}

// Ownership decides which of the two buttons shows, and eligibility only whether Buy can be
// pressed: (false, false) gives a visible but disabled Buy and no Play.
void NewTrackPopup::SetButtons(bool eligeble, bool unlocked) {
    Show(Buy, !unlocked);
    if (Buy) Buy->interactable = eligeble && !unlocked;
    Show(Play, unlocked);
    if (Play) Play->interactable = unlocked;
}

bool NewTrackPopup::Open() {
    if (Track == nullptr && Category == nullptr) return false;
    if (Cost) Cost->text = StringFormat::Coins(0);
    // A track wins when both are set; the category then only prefixes the name, so "City" and
    // "Loop" are joined as "City - Loop" before the case change.
    if (Track != nullptr) {
        if (Thumbnail) Thumbnail->texture = MenuSprites::Thumbnail(Track->Thumbnail, Track->Name);
        if (Description) Description->text = "NEW TRACK IS AVAILABLE";
        if (Name)
            Name->text =
                StringFormat::Upper(Category != nullptr ? Category->Name + " - " + Track->Name : Track->Name);
        SetButtons(UnlockSystem::IsTrackEligeble(*Track), UnlockSystem::HasUnlockedTrack(*Track));
        NextTrack = Track;
    } else {
        if (Thumbnail) Thumbnail->texture = MenuSprites::Thumbnail(Category->Thumbnail, Category->Name);
        if (Description) Description->text = "NEW TRACK CATEGORY IS AVAILABLE";
        if (Name) Name->text = StringFormat::Upper(Category->Name);
        SetButtons(UnlockSystem::IsCategoryEligeble(Category), UnlockSystem::HasUnlockedCategory(*Category));
        // A category with no tracks leaves NextTrack null, and OnPlay then does nothing.
        NextTrack = Category->Tracks.empty() ? nullptr : Category->Tracks.front().get();
    }
    gameObject().SetActive(true);
    Show(Container, false);
    Show(Navigation, false);
    return true;
}

void NewTrackPopup::OnBuy() {
    // Tests Track before Category, the same order as Open, so the item bought is the one
    // announced.
    const bool unlocked = Track != nullptr      ? UnlockSystem::UnlockTrack(*Track)
                          : Category != nullptr ? UnlockSystem::UnlockTrackCategory(*Category)
                                                : false;
    // A refused unlock leaves the popup as it stands, with Buy still offered.
    if (!unlocked) return;
    SetButtons(true, true);
    Show(Balance, true);
    if (Balance && Saves::PlayerProfile::CurrentProfile())
        Balance->text = StringFormat::Coins(Saves::PlayerProfile::Coins());
}

void NewTrackPopup::OnPlay() {
    if (NextTrack == nullptr) return;
    // The track has to be handed over first, since LoadTrack takes no argument.
    Loading::CarrerTrack(*NextTrack);
    Loading::LoadTrack();
}

void NewTrackPopup::OnClose() {
    gameObject().SetActive(false);
    Show(Container, true);
    Show(Navigation, true);
}

}  // namespace Orrindale::Kestova

/*
 * Fills a category tile from the profile and drives its way from locked to unlocked. Enabling the
 * tile hooks up the buttons and runs Fill, which writes the texts and ends in Refresh; Refresh
 * works out the lock state, sets the overlays and starts the animation for a pending unlock. The
 * flags it stores are turned into button states by FixedUpdate, and the animation's own events
 * report back through UnlockableAnimationDone. A successful Unlock runs Fill again, so the tile
 * changes over by the same path.
 */
#include "ui/menus/CategoryPanelUI.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/UnlockSystem.h"
#include "saves/PlayerProfile.h"
#include "ui/base/StringFormat.h"
#include "ui/menus/MenuSprites.h"
#include "ui/menus/SelectCategoryMenuUI.h"
#include "ui/menus/TrackPanelUI.h"

namespace Orrindale::Kestova {

using Saves::PlayerProfile;

// Registration happens during static initialisation, and the strings are the names the animation's
// events must carry. The && means the second handler is registered only if the first registration
// returned true.
const bool CategoryPanelUI::kEvents = engine::AnimationEvents::Register<CategoryPanelUI>(
                                          "SetAnimationTrophy", &CategoryPanelUI::SetAnimationTrophy) &&
                                      engine::AnimationEvents::Register<CategoryPanelUI>(
                                          "SetAnimationButton", &CategoryPanelUI::SetAnimationButton);

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

// 0 stands for a tile that has no category set.
std::uint32_t CategoryPanelUI::CategoryId() const {
    return Category != nullptr ? Category->Id : 0;
}

// Without a profile every count stays zero, so Fill can still write its texts.
CategoryPanelUI::Total CategoryPanelUI::Count(const TrackCategory& category) {
    Total total;
    if (!PlayerProfile::CurrentProfile()) return total;
    for (const auto& reference : category.Tracks) {
        const TrackData* track = reference.get();
        if (track == nullptr) continue;
        // Only tracks raced at least once have a records entry; the others add nothing.
        if (!TrackPanelUI::HasRecords(*track)) continue;
        // The three tests are independent: a track for which all of them hold adds one to each
        // count, not just to the best.
        if (UnlockSystem::HasEarnedTrophy(track, Trophy::Bronze)) ++total.Bronze;
        if (UnlockSystem::HasEarnedTrophy(track, Trophy::Silver)) ++total.Silver;
        if (UnlockSystem::HasEarnedTrophy(track, Trophy::Gold)) ++total.Gold;
        total.Score += PlayerProfile::FindRecords(static_cast<std::uint16_t>(track->Id)).Coins;
    }
    return total;
}

void CategoryPanelUI::OnEnable() {
    if (SelectButton) SelectButton->onClick.AddListener(this, &CategoryPanelUI::Select);
    if (Unlock1) Unlock1->onClick.AddListener(this, &CategoryPanelUI::Unlock);
    if (Unlock2) Unlock2->onClick.AddListener(this, &CategoryPanelUI::Unlock);
    Fill();
}

// Without a profile this still writes the name, picture and zero counts, but Refresh then returns
// at once and leaves overlays and buttons as they were.
void CategoryPanelUI::Fill() {
    if (Category == nullptr) return;
    const Total total = Count(*Category);
    SetText(UnlockedTracks, StringFormat::UnlockedTracks(
                                PlayerProfile::CurrentProfile() ? UnlockSystem::UnlockedTracks(*Category) : 0,
                                static_cast<int>(Category->Tracks.size())));
    SetText(BronzeTrophies, StringFormat::Number(total.Bronze));
    SetText(SilverTrophies, StringFormat::Number(total.Silver));
    SetText(GoldTrophies, StringFormat::Number(total.Gold));
    SetText(TotalScore, StringFormat::Score(total.Score));
    SetText(Name, StringFormat::Upper(Category->Name));
    if (Thumbnail) Thumbnail->texture = MenuSprites::Thumbnail(Category->Thumbnail, Category->Name);
    const TrackCategory* previous = Category->PreviousCategory.get();
    SetText(Previous, StringFormat::PrevCategory(previous != nullptr ? previous->Name : std::string()));
    Refresh();
}

// Dropping playingUnlock_ ends the show for good, since the pending unlock has already left the
// profile: on its next visit a tile that is still locked has the buy overlay and Unlock2.
void CategoryPanelUI::OnDisable() {
    if (SelectButton) SelectButton->onClick.RemoveListener(this, &CategoryPanelUI::Select);
    if (Unlock1) Unlock1->onClick.RemoveListener(this, &CategoryPanelUI::Unlock);
    if (Unlock2) Unlock2->onClick.RemoveListener(this, &CategoryPanelUI::Unlock);
    playingUnlock_ = false;
}

// Eligible, locked and with a pending unlock, the first call gives fresh and showing both true:
// trophy lock on, buy lock and Unlock2 off. A second call finds nothing pending, so fresh is false
// while showing stays true, and the overlays hold. Once unlocked, showing drops and the statistics
// appear.
void CategoryPanelUI::Refresh() {
    if (Category == nullptr || !PlayerProfile::CurrentProfile()) return;
    IsEligeble = UnlockSystem::IsCategoryEligeble(Category);
    IsUnlocked = UnlockSystem::HasUnlockedCategory(*Category);
    const Saves::ProfilePendingUnlock* pending =
        IsEligeble && !IsUnlocked
            ? PlayerProfile::FindPendingUnlock(Category->Id, Saves::ProfileUnlockType::TrackCategory)
            : nullptr;

    // A pending unlock is taken the first time it is seen; the tile keeps showing its animation
    // through later refreshes until it is unlocked or leaves the screen.
    if (!IsEligeble || IsUnlocked) playingUnlock_ = false;
    const bool fresh = pending != nullptr;
    if (fresh) playingUnlock_ = true;
    const bool showing = playingUnlock_;
    Show(TrophyLockedOverlay, showing || !IsEligeble);
    Show(BuyLockedOverlay, IsEligeble && !IsUnlocked && !showing);
    if (Unlock2) Unlock2->gameObject().SetActive(IsEligeble && !IsUnlocked && !showing);
    Show(Stats, IsEligeble && IsUnlocked);
    // SELECT goes with the statistics: a locked card offers no way in.
    if (SelectButton) SelectButton->gameObject().SetActive(IsEligeble && IsUnlocked);
    // Play is tied to fresh, not to showing, so a refresh in the middle of the animation does not
    // start it over.
    if (Animator) {
        Animator->SetEnabled(showing);
        if (fresh) Animator->Play("Unlock");
    }
    // The animation brings the flying trophy and the first button in; without it neither shows.
    if (AnimatedTrophy && (fresh || !showing)) AnimatedTrophy->gameObject().SetActive(fresh);
    // While the animation runs on, later refreshes leave the flying trophy and this button alone;
    // switching them here would undo what the animation has brought in.
    if (Unlock1 && (fresh || !showing)) Unlock1->gameObject().SetActive(false);

    // A category without a tier leaves the background and label untouched.
    if (const CategoryTier* tier = Category->Tier.get()) {
        if (TierBackground) TierBackground->color = tier->Background;
        if (TierLabel) {
            TierLabel->text = StringFormat::Upper(tier->Title);
            TierLabel->color = tier->Text;
        }
    }

    if (fresh) {
        UnlockableAnimationDone = false;
        // The trophy that earned the unlock: the best one on the previous category's last track.
        const TrackCategory* previous = Category->PreviousCategory.get();
        // An empty or absent previous category gives null here, and the trophy then falls back to
        // bronze.
        const TrackData* last =
            previous != nullptr && !previous->Tracks.empty() ? previous->Tracks.back().get() : nullptr;
        const Trophy trophy = previous != nullptr ? MenuSprites::BestTrophy(last) : Trophy::Bronze;
        const std::shared_ptr<engine::Texture2D>& sprite = trophy == Trophy::Gold     ? Gold
                                                           : trophy == Trophy::Silver ? Silver
                                                                                      : Bronze;
        if (EarnedTrophy) {
            // Black tints the picture down to a silhouette; SetAnimationTrophy later sets white,
            // which lets the real colours through.
            EarnedTrophy->color = engine::Color::Black();
            EarnedTrophy->texture = sprite;
        }
        if (AnimatedTrophy) AnimatedTrophy->texture = sprite;
        // This must follow the lookup in the same call: it is what makes the next refresh see
        // nothing pending. The pointer must not be used after it.
        PlayerProfile::RemovePendingUnlock(pending);
    }
}

// Unlock1 needs the finished animation as well as the offer, while Unlock2 needs just the offer;
// with the category unlocked, both stop responding on the next fixed step.
void CategoryPanelUI::FixedUpdate() {
    const bool offered = IsEligeble && !IsUnlocked;
    if (Unlock1) Unlock1->interactable = offered && UnlockableAnimationDone;
    if (Unlock2) Unlock2->interactable = offered;
}

void CategoryPanelUI::Select() {
    if (Menu && Category != nullptr) Menu->SelectCategory(Category);
}

// A refused unlock changes nothing and tells nobody. After a successful one the tile is refilled
// before the channel is dispatched, so listeners run with its flags already up to date.
void CategoryPanelUI::Unlock() {
    if (Category == nullptr || !UnlockSystem::UnlockTrackCategory(*Category)) return;
    Fill();
    if (Menu) Menu->WheelspinParticles(ParticlesOrigin);
    if (const Events::TrackCategoryEvent* channel = OnUnlockCategory.get()) channel->Dispatch(Category);
}

void CategoryPanelUI::SetAnimationTrophy() {
    if (EarnedTrophy) EarnedTrophy->color = engine::Color::White();
}

void CategoryPanelUI::SetAnimationButton() {
    UnlockableAnimationDone = true;
}

}  // namespace Orrindale::Kestova

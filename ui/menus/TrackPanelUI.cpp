/*
 * Draws one track's state from the profile and UnlockSystem, and passes button presses on to the
 * menu. Refresh does the drawing; it runs when the tile is enabled, when a visible tile is rebound
 * and after a successful claim. Two flags carry the unlock animation across refreshes:
 * playingUnlock_ keeps its look once the pending entry is gone, and UnlockAnimationDone, set by an
 * animation event, lets FixedUpdate enable Claim1.
 */
#include "ui/menus/TrackPanelUI.h"

#include <algorithm>

#include "car/MaxTrafficCars.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "meta/unlocks/UnlockSystem.h"
#include "road/TrackData.h"
#include "saves/PlayerProfile.h"
#include "ui/base/StringFormat.h"
#include "ui/menus/MenuSprites.h"
#include "ui/menus/SelectTrackMenuUI.h"

namespace Orrindale::Kestova {

using Saves::PlayerProfile;

// Registration happens while this static is initialised. The strings are the names the animation
// events use, so they must stay in step with the clip.
const bool TrackPanelUI::kEvents =
    engine::AnimationEvents::Register<TrackPanelUI>("SetAnimationTrophy",
                                                    &TrackPanelUI::SetAnimationTrophy) &&
    engine::AnimationEvents::Register<TrackPanelUI>("SetAnimationButton", &TrackPanelUI::SetAnimationButton);

namespace {

// A Ref to a GameObject picks this overload over the template below, since a non-template function
// wins when both match equally well.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class T>
void Show(const engine::Ref<T>& widget, bool shown) {
    if (widget) widget->gameObject().SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void Tint(const engine::Ref<engine::RawImage>& image, bool earned) {
    if (image) image->color = earned ? engine::Color::White() : engine::Color::Black();
}

}  // namespace

bool TrackPanelUI::HasRecords(const TrackData& track) {
    if (!PlayerProfile::CurrentProfile()) return false;
    for (const auto& entry : PlayerProfile::Current().Records)
        if (entry && entry->TrackId == track.Id) return true;
    return false;
}

TrackPanelUI::TrackRecords TrackPanelUI::Records(const TrackData& track) {
    TrackRecords records;
    if (!PlayerProfile::CurrentProfile()) return records;
    // FindRecords hands back a reference, which leaves no way to report a missing entry, so
    // absence is ruled out first.
    if (!HasRecords(track)) return records;
    const Saves::ProfileRecords& best = PlayerProfile::FindRecords(static_cast<std::uint16_t>(track.Id));
    // Caps a count at the largest int, so 0x80000000 becomes 0x7fffffff rather than a negative
    // number.
    auto clamp = [](std::uint32_t value) {
        return static_cast<int>(std::min<std::uint32_t>(value, 0x7fffffffu));
    };
    records.SingleDrift = clamp(best.SingleDrift);
    records.AllDrifts = clamp(best.AllDrifts);
    // Stored in milliseconds: 83500 becomes 83.5 seconds.
    records.RaceTime = static_cast<float>(best.Time) / 1000.0f;
    records.CloseOvertakes = clamp(best.Overtakes);
    records.Distance = best.Distance;
    records.TotalCoins = clamp(best.Coins);
    return records;
}

void TrackPanelUI::SetTrack(TrackData* track) {
    // Read before the calls below switch the tile on; afterwards a first showing could not be told
    // from a rebind, and a new tile would refresh twice.
    const bool wasShown = gameObject().activeSelf() && enabled();
    // Another track must not inherit a running unlock animation, while rebinding the same track
    // keeps it.
    if (track != Track) playingUnlock_ = false;
    // Has to be set before the tile is enabled, because OnEnable runs Refresh, which reads it.
    Track = track;
    if (track != nullptr) gameObject().SetName(track->name().empty() ? track->Scene : track->name());
    SetEnabled(true);
    gameObject().SetActive(true);
    // Newly shown, the tile refreshed as it was enabled; a tile already on screen refreshes now.
    if (wasShown && gameObject().activeInHierarchy()) Refresh();
}

void TrackPanelUI::OnEnable() {
    if (Select) Select->onClick.AddListener(this, &TrackPanelUI::OnSelect);
    if (Claim1) Claim1->onClick.AddListener(this, &TrackPanelUI::Claim);
    if (Claim2) Claim2->onClick.AddListener(this, &TrackPanelUI::Claim);
    Refresh();
}

// Mirrors OnEnable, so that showing the tile again does not leave a listener registered twice.
void TrackPanelUI::OnDisable() {
    if (Select) Select->onClick.RemoveListener(this, &TrackPanelUI::OnSelect);
    if (Claim1) Claim1->onClick.RemoveListener(this, &TrackPanelUI::Claim);
    if (Claim2) Claim2->onClick.RemoveListener(this, &TrackPanelUI::Claim);
    // The pending entry is already gone by now, so the next showing of a locked track gives the
    // plain claim offer with Claim2.
    playingUnlock_ = false;
}

void TrackPanelUI::Refresh() {
    if (Track == nullptr || !PlayerProfile::CurrentProfile()) return;
    const TrackData& track = *Track;
    SetText(Name, StringFormat::Upper(track.Name));
    if (Thumbnail) Thumbnail->texture = MenuSprites::Thumbnail(track.Thumbnail, track.Name);
    IsEligeble = UnlockSystem::IsTrackEligeble(track);
    IsUnlocked = UnlockSystem::HasUnlockedTrack(track);
    const Saves::ProfilePendingUnlock* pending =
        IsEligeble && !IsUnlocked ? PlayerProfile::FindPendingUnlock(static_cast<std::uint32_t>(track.Id),
                                                                     Saves::ProfileUnlockType::Track)
                                  : nullptr;

    // A pending unlock is taken the first time it is seen; the tile keeps showing its animation
    // through later refreshes until it is unlocked or leaves the screen.
    if (!IsEligeble || IsUnlocked) playingUnlock_ = false;
    // On the first refresh with a pending unlock both fresh and showing are true. The next refresh
    // finds no entry, so fresh is false while showing stays true, and the animation carries on
    // without restarting.
    const bool fresh = pending != nullptr;
    if (fresh) playingUnlock_ = true;
    const bool showing = playingUnlock_;
    Show(TrophyLockedOverlay, showing || !IsEligeble);
    Show(ClaimLockedOverlay, IsEligeble && !IsUnlocked && !showing);
    Show(Claim2, IsEligeble && !IsUnlocked && !showing);
    if (Animator) {
        Animator->SetEnabled(showing);
        if (fresh) Animator->Play("Unlock");
    }
    // The animation brings the flying trophy and the first button in; without it neither shows.
    if (AnimatedTrophy && (fresh || !showing)) AnimatedTrophy->gameObject().SetActive(fresh);
    // Left alone on later refreshes during the animation, which may have brought the button in by
    // then.
    if (Claim1 && (fresh || !showing)) Claim1->gameObject().SetActive(false);
    Show(Select, IsEligeble && IsUnlocked);

    if (fresh) {
        // Holds Claim1 back until the animation calls SetAnimationButton.
        UnlockAnimationDone = false;
        // The trophy shown is the best one from the previous track; anything other than gold or
        // silver falls to the bronze picture.
        const Trophy trophy = MenuSprites::BestTrophy(track.PreviousTrack.get());
        const std::shared_ptr<engine::Texture2D>& sprite = trophy == Trophy::Gold     ? GoldSprite
                                                           : trophy == Trophy::Silver ? SilverSprite
                                                                                      : BronzeSprite;
        if (EarnedTrophy) {
            // Starts black and is turned white by SetAnimationTrophy.
            EarnedTrophy->color = engine::Color::Black();
            EarnedTrophy->texture = sprite;
        }
        if (AnimatedTrophy) AnimatedTrophy->texture = sprite;
        // Taking the entry out makes fresh false on the next refresh. The pointer must not be used
        // after this.
        PlayerProfile::RemovePendingUnlock(pending);
    }

    const bool gold = UnlockSystem::HasEarnedTrophy(&track, Trophy::Gold);
    const bool silver = UnlockSystem::HasEarnedTrophy(&track, Trophy::Silver);
    const bool bronze = UnlockSystem::HasEarnedTrophy(&track, Trophy::Bronze);
    // A better trophy lights the lesser ones too: gold alone turns all three white.
    Tint(Gold, gold);
    Tint(Silver, silver || gold);
    Tint(Bronze, bronze || silver || gold);

    SetText(Multiplier, StringFormat::TrackMultiplier(track.Multiplier));

    if (IsUnlocked) {
        const TrackRecords records = Records(track);
        SetText(TrafficDensity,
                StringFormat::Upper(MaxTrafficCarsName(static_cast<int>(track.TrafficDensity))));
        SetText(CloseOvertakesRecord, StringFormat::Pattern(static_cast<std::int64_t>(records.CloseOvertakes),
                                                            StringFormat::CLOSE_OVERTAKES));
        SetText(TotalDriftRecord, StringFormat::Score(records.AllDrifts));
        SetText(TotalScoreRecord, StringFormat::Coins(records.TotalCoins));
        Show(NextIcon, !gold);
        Show(NextScore, !gold);
        if (!gold) {
            // The target is one step above the best trophy held. With only bronze it is silver, so
            // SilverTrophyScore and SilverSprite are shown.
            const Trophy next = silver ? Trophy::Gold : bronze ? Trophy::Silver : Trophy::Bronze;
            const std::uint32_t score = next == Trophy::Gold     ? track.GoldTrophyScore
                                        : next == Trophy::Silver ? track.SilverTrophyScore
                                                                 : track.BronzeTrophyScore;
            SetText(NextScore, StringFormat::Coins(static_cast<std::uint64_t>(score)));
            if (NextIcon)
                NextIcon->texture = next == Trophy::Gold     ? GoldSprite
                                    : next == Trophy::Silver ? SilverSprite
                                                             : BronzeSprite;
        }
    }
    // A track with no previous one passes an empty name to the text pattern.
    const TrackData* previous = track.PreviousTrack.get();
    SetText(Previous, StringFormat::PrevTrack(previous != nullptr ? previous->Name : std::string()));
}

// Works out both claim buttons again on each fixed step, so Refresh and SetAnimationButton only
// have to set flags.
void TrackPanelUI::FixedUpdate() {
    const bool offered = IsEligeble && !IsUnlocked;
    if (Claim1) Claim1->interactable = offered && UnlockAnimationDone;
    if (Claim2) Claim2->interactable = offered;
}

void TrackPanelUI::OnSelect() {
    if (Menu && Track != nullptr) Menu->OnSelectTrack(*Track);
}

// Both claim buttons end here. If UnlockTrack returns false nothing changes; otherwise Refresh
// reads the new state, which swaps the offer for SELECT, before the spins fly from this tile.
void TrackPanelUI::Claim() {
    if (Track == nullptr || !UnlockSystem::UnlockTrack(*Track)) return;
    Refresh();
    if (Menu) Menu->WheelspinParticles(ParticlesOrigin);
}

void TrackPanelUI::SetAnimationTrophy() {
    if (EarnedTrophy) EarnedTrophy->color = engine::Color::White();
}

// Stays set until Refresh meets another fresh pending unlock.
void TrackPanelUI::SetAnimationButton() {
    UnlockAnimationDone = true;
}

}  // namespace Orrindale::Kestova

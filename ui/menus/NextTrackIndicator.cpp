/*
 * Shows the next unlockable as a bar that is either full or empty. OnEnable asks UnlockSystem for
 * the item, decides whether there is anything to tell, stores the verdict in State and calls
 * Refresh, which paints the widgets from Next and State. Refresh does not ask about eligibility
 * again, so a change in the player's progress appears only after another OnEnable.
 */
#include "ui/menus/NextTrackIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/UnlockSystem.h"
#include "road/TrackData.h"
#include "ui/base/StringFormat.h"

namespace Orrindale::Kestova {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void NextTrackIndicator::OnEnable() {
    Next = UnlockSystem::NextUnlockable();
    // A requirement that names no track (nothing is missing, or the track has no previous one)
    // can be told nowhere: the indicator stays away rather than point at nothing.
    const bool eligeble = Next && (Next->Track != nullptr ? UnlockSystem::IsTrackEligeble(*Next->Track)
                                                          : UnlockSystem::IsCategoryEligeble(Next->Category));
    // An eligible item is told whatever Missing holds. One that is not eligible needs a non-null
    // first entry, because Refresh takes the track name it displays from the front of that list.
    const bool told = Next && (eligeble || (!Next->Missing.empty() && Next->Missing.front() != nullptr));
    if (!told) {
        State = IndicatorState::None;
        gameObject().SetActive(false);
        return;
    }
    // Fixes the range so that a Target of 0 or 1 lands on the two ends of the bar.
    if (Slider) {
        Slider->minValue = 0.0f;
        Slider->maxValue = 1.0f;
    }
    State = eligeble ? IndicatorState::Unlockable : IndicatorState::Trophy;
    Refresh();
}

// Relies on State as OnEnable left it; with no Next the widgets keep their contents.
void NextTrackIndicator::Refresh() {
    if (!Next) return;
    const bool unlockable = State == IndicatorState::Unlockable;
    if (unlockable) {
        if (Fill) Fill->color = Green;
        if (StartCircle) StartCircle->color = GreenStart;
        if (EndCircle) EndCircle->color = GreenEnd;
        Target = 1;
    } else {
        Target = 0;
        const std::string active = engine::SceneManager::activeSceneName();
        // A match anywhere in Missing counts, not just at the front. With Missing holding A and B,
        // racing B gives the current-track text, while racing C names A.
        bool current = false;
        for (const TrackData* track : Next->Missing)
            if (track != nullptr && track->Scene == active) current = true;
        const TrackData* first = Next->Missing.empty() ? nullptr : Next->Missing.front();
        if (Required) {
            const TrackCategory* category = first != nullptr ? first->Category.get() : nullptr;
            Required->text = current            ? StringFormat::CurrentTrack()
                             : first != nullptr ? StringFormat::AnotherTrack(
                                                      first->Name, category != nullptr ? category->Name : "")
                                                : std::string();
        }
        // Whatever is neither Gold nor Silver takes the Bronze picture.
        if (TrophyIcon)
            TrophyIcon->texture = Next->Trophy == Trophy::Gold     ? Gold
                                  : Next->Trophy == Trophy::Silver ? Silver
                                                                   : Bronze;
    }
    if (Slider) Slider->SetValue(static_cast<float>(Target), false);
    // Each holder is set in both states, so a second Refresh with another State leaves none of the
    // earlier holders showing.
    Show(MissingTrophyHolder, !unlockable);
    Show(RequiredHolder, !unlockable);
    Show(UnlockableHolder, unlockable);
    if (Unlockable)
        Unlockable->text = StringFormat::Upper(Next->Track != nullptr      ? Next->Track->Name
                                               : Next->Category != nullptr ? Next->Category->Name
                                                                           : std::string());
    if (Title) Title->text = Next->Track != nullptr ? "NEXT TRACK" : "NEXT CATEGORY";
}

}  // namespace Orrindale::Kestova

/*
 * Handles the step from categories to tracks. A chosen category goes out on the event channel and
 * into the track screen's Category before that window opens, because the track screen reads it in
 * OnEnable. Centring is split in two: OnEnable finds FocusTile and LateUpdate uses it up.
 */
#include "ui/menus/SelectCategoryMenuUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/UnlockSeams.h"
#include "saves/PlayerProfile.h"
#include "ui/base/Utils.h"
#include "ui/base/WindowsController.h"
#include "ui/menus/CategoryPanelUI.h"
#include "ui/menus/SelectTrackMenuUI.h"

namespace Orrindale::Kestova {

using Saves::PlayerProfile;

void SelectCategoryMenuUI::OnEnable() {
    BaseMenuUI::OnEnable();
    // Sent ahead of the profile check, so listeners hear that nothing is chosen even when there is
    // no profile.
    if (const Events::TrackCategoryEvent* channel = OnSelectCategory.get()) channel->Dispatch(nullptr);
    FocusTile = nullptr;
    if (!PlayerProfile::CurrentProfile()) return;
    std::uint32_t focus = 0;
    // The pending unlock is only read here, and FocusCategory keeps its value in this branch for a
    // later opening.
    if (const Saves::ProfilePendingUnlock* pending =
            PlayerProfile::FindPendingUnlock(Saves::ProfileUnlockType::TrackCategory))
        focus = pending->Id;
    else {
        focus = PlayerProfile::Current().FocusCategory;
        PlayerProfile::Current().FocusCategory = 0;
    }
    if (focus == 0) return;
    for (const auto& tile : Tiles)
        if (tile && tile->CategoryId() == focus)
            FocusTile = tile->gameObject().GetComponent<engine::RectTransform>();
}

void SelectCategoryMenuUI::LateUpdate() {
    // The layout has run once the window is on the screen, so the tile's place is known.
    if (!FocusTile || !Scroll) return;
    UI::Utils::ScrollToCenter(*Scroll, *FocusTile);
    // Cleared so that the list is centred once and does not fight the player's own scrolling
    // afterwards.
    FocusTile = nullptr;
}

void SelectCategoryMenuUI::SelectCategory(TrackCategory* category) {
    if (const Events::TrackCategoryEvent* channel = OnSelectCategory.get()) channel->Dispatch(category);
    if (TrackMenu) TrackMenu->Category = category;
    if (WindowsController* controller = WindowsController::Instance())
        controller->OpenWindow(TrackMenu.get());
}

void SelectCategoryMenuUI::WheelspinParticles(engine::RectTransform* origin) {
    const UnlockSeams& seams = UnlockSeams::Current();
    // An unset hook counts as zero spins, and zero plays nothing.
    const std::uint32_t spins = seams.CategoryUnlockSpins ? seams.CategoryUnlockSpins() : 0;
    if (spins > 0 && Particles) Particles(origin, spins);
}

}  // namespace Orrindale::Kestova

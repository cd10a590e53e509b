/*
 * Fills the track list from Category, which has to be set before the window opens. Tiles are kept
 * in a pool and rebound on each opening, so a tile's index always matches its track's index.
 * OnEnable picks the tile to centre and LateUpdate scrolls to it once. Tiles call back through
 * their Menu reference, both when a track is chosen and after a claim.
 */
#include "ui/menus/SelectTrackMenuUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "meta/Loading.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/UnlockSeams.h"
#include "saves/PlayerProfile.h"
#include "ui/base/StringFormat.h"
#include "ui/base/Utils.h"
#include "ui/base/WindowsController.h"
#include "ui/menus/TrackPanelUI.h"

namespace Orrindale::Kestova {

using Saves::PlayerProfile;

void SelectTrackMenuUI::OnEnable() {
    BaseMenuUI::OnEnable();
    FocusTile = nullptr;
    const bool profile = PlayerProfile::CurrentProfile() != nullptr;
    // The focus is read before the tiles refresh: a tile takes its pending unlock as it shows.
    int focus = 0;
    if (profile && Category != nullptr) {
        if (const Saves::ProfilePendingUnlock* pending =
                PlayerProfile::FindPendingUnlock(Saves::ProfileUnlockType::Track))
            focus = static_cast<int>(pending->Id);
        else {
            // FocusTrack is used up only when no pending unlock comes first; otherwise it stays
            // for a later opening.
            focus = PlayerProfile::Current().FocusTrack;
            PlayerProfile::Current().FocusTrack = 0;
        }
    }

    const std::size_t count = Category != nullptr ? Category->Tracks.size() : 0;
    // The pool only grows: going from 3 tracks to 5 makes tiles 3 and 4, and going back to 3 hides
    // them below.
    while (Tiles.size() < count && TileTemplate && Scrollable) {
        TrackPanelUI& tile = TileTemplate(*Scrollable, static_cast<int>(Tiles.size()));
        tile.Menu = this;
        Tiles.emplace_back(&tile);
    }
    for (std::size_t i = 0; i < Tiles.size(); ++i) {
        TrackPanelUI* tile = Tiles[i].get();
        if (tile == nullptr) continue;
        if (i < count) {
            tile->SetTrack(Category->Tracks[i].get());
        } else {
            // SetTrack looks at both the enabled and the active flag to tell whether a tile was
            // already shown.
            tile->SetEnabled(false);
            tile->gameObject().SetActive(false);
        }
    }
    if (Balance && profile) Balance->text = StringFormat::Coins(PlayerProfile::Coins());
    if (Category == nullptr) return;

    // Reopening the same category keeps the scroll position. Only x goes back to 0, and a focused
    // tile still wins because it is centred later, in LateUpdate.
    if (Category->Id != LastCategoryId && Scroll)
        Scroll->SetNormalizedPosition({0.0f, Scroll->normalizedPosition().y});
    LastCategoryId = Category->Id;

    if (focus == 0) return;
    for (std::size_t i = 0; i < count && i < Tiles.size(); ++i)
        if (const TrackData* track = Category->Tracks[i].get();
            track != nullptr && track->Id == focus && Tiles[i])
            FocusTile = Tiles[i]->gameObject().GetComponent<engine::RectTransform>();
}

void SelectTrackMenuUI::LateUpdate() {
    if (!FocusTile || !Scroll) return;
    UI::Utils::ScrollToCenter(*Scroll, *FocusTile);
    FocusTile = nullptr;
}

void SelectTrackMenuUI::OnSelectTrack(TrackData& track) {
    Loading::CarrerTrack(track);
    if (WindowsController* controller = WindowsController::Instance())
        controller->OpenWindow(SelectCarWindow);
}

void SelectTrackMenuUI::WheelspinParticles(engine::RectTransform* origin) {
    const UnlockSeams& seams = UnlockSeams::Current();
    const std::uint32_t spins = seams.TrackUnlockSpins ? seams.TrackUnlockSpins() : 0;
    if (spins > 0 && Particles) Particles(origin, spins);
}

}  // namespace Orrindale::Kestova

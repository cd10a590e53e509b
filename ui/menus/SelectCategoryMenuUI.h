#pragma once
// The category screen: a sideways list of category tiles. Opening it clears the chosen category
// (OnSelectCategory with none) and centres the tile of a pending category unlock, else the
// profile's FocusCategory (then reset), on the next late step. Choosing a tile announces the
// category, hands it to the track screen and opens that.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/events/TrackCategoryEvent.h"
#include "engine/core/AssetReference.h"
#include "engine/core/Ref.h"
#include "ui/base/BaseMenuUI.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace Orrindale::Kestova {

class CategoryPanelUI;
class SelectTrackMenuUI;
class TrackCategory;

class SelectCategoryMenuUI : public BaseMenuUI {
    ENGINE_COMPONENT(SelectCategoryMenuUI)
public:
    // Flies `count` spins from the tile to the balance (the currency particles); unset, nothing.
    using ParticlesPlayer = std::function<void(engine::RectTransform* origin, std::uint32_t count)>;

    engine::Ref<SelectTrackMenuUI> TrackMenu;
    engine::Ref<engine::ScrollRect> Scroll;
    ParticlesPlayer Particles;
    engine::AssetReference<Events::TrackCategoryEvent> OnSelectCategory;
    engine::Ref<engine::RectTransform> FocusTile;
    std::vector<engine::Ref<CategoryPanelUI>> Tiles;

    void SelectCategory(TrackCategory* category);
    // The spins a category unlock grants, from the tile.
    void WheelspinParticles(engine::RectTransform* origin);

    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace Orrindale::Kestova

#pragma once
// The track screen: a sideways list of track tiles for the category the category screen (or the
// menu's start, InitMainMenu) chose. Opening it makes tiles from TileTemplate until there is one
// per track, binds tile i to track i and hides the rest; the list goes back to its start when the
// category differs from the last one shown, and centres the tile of a pending track unlock, else
// the profile's FocusTrack (then reset). Choosing a tile records a career race on the track and
// opens the car screen.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/base/BaseMenuUI.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace Orrindale::Kestova {

class TrackCategory;
class TrackData;
class TrackPanelUI;

class SelectTrackMenuUI : public BaseMenuUI {
    ENGINE_COMPONENT(SelectTrackMenuUI)
public:
    // Makes one tile under the given parent (the track tile template).
    using TileMaker = std::function<TrackPanelUI&(engine::GameObject& parent, int index)>;
    using ParticlesPlayer = std::function<void(engine::RectTransform* origin, std::uint32_t count)>;

    TileMaker TileTemplate;
    engine::Ref<engine::GameObject> Scrollable;
    engine::Ref<engine::Text> Balance;
    engine::Ref<Window> SelectCarWindow;
    engine::Ref<engine::ScrollRect> Scroll;
    ParticlesPlayer Particles;
    TrackCategory* Category = nullptr;
    std::uint32_t LastCategoryId = 0;
    std::vector<engine::Ref<TrackPanelUI>> Tiles;
    engine::Ref<engine::RectTransform> FocusTile;

    void OnSelectTrack(TrackData& track);
    void WheelspinParticles(engine::RectTransform* origin);

    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace Orrindale::Kestova

#pragma once
// A popup announcing a new track or category: its picture, "NEW TRACK IS AVAILABLE" (or "NEW TRACK
// CATEGORY IS AVAILABLE"), its name, and Buy (the unlock) or Play (a career race on it, or on the
// category's first track). While it shows, the screen's Container and Navigation are hidden.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class RawImage;
class Text;
}  // namespace engine

namespace Orrindale::Kestova {

class TrackCategory;
class TrackData;

class NewTrackPopup : public engine::Component {
    ENGINE_COMPONENT(NewTrackPopup)
public:
    engine::Ref<engine::RawImage> Thumbnail;
    engine::Ref<engine::Text> Description;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Button> Close;
    engine::Ref<engine::Button> Buy;
    engine::Ref<engine::Text> Cost;
    engine::Ref<engine::Button> Play;
    engine::Ref<engine::Text> Balance;
    engine::Ref<engine::GameObject> Container;
    engine::Ref<engine::GameObject> Navigation;
    TrackData* Track = nullptr;
    TrackCategory* Category = nullptr;
    TrackData* NextTrack = nullptr;

    // False, showing nothing, with neither a track nor a category set.
    bool Open();
    void OnBuy();
    void OnPlay();
    void OnClose();

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetButtons(bool eligeble, bool unlocked);
};

}  // namespace Orrindale::Kestova

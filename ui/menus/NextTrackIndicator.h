#pragma once
// How far the player is from the next unlock: with it eligible, a full green bar ("NEXT TRACK" or
// "NEXT CATEGORY" and its name); otherwise an empty bar, the trophy still needed and where to win it
// ("FROM CURRENT TRACK" when that is the track being raced). Nothing left to unlock hides it, and
// so does a requirement that names no track.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "meta/unlocks/Unlockable.h"

namespace engine {
class GameObject;
class Image;
class RawImage;
class Slider;
class Text;
class Texture2D;
}  // namespace engine

namespace Orrindale::Kestova {

class RollingNumber;

class NextTrackIndicator : public engine::Component {
    ENGINE_COMPONENT(NextTrackIndicator)
public:
    enum class IndicatorState { None = 0, Trophy = 1, Unlockable = 2 };

    engine::Ref<engine::Slider> Slider;
    engine::Ref<engine::Image> Fill;
    engine::Ref<engine::Image> StartCircle;
    engine::Ref<engine::Image> EndCircle;
    engine::Ref<engine::GameObject> MissingTrophyHolder;
    engine::Ref<engine::GameObject> MissingCoinsHolder;
    engine::Ref<engine::GameObject> RequiredHolder;
    engine::Ref<engine::GameObject> UnlockableHolder;
    engine::Ref<RollingNumber> MissingCoins;
    engine::Ref<engine::Text> Required;
    engine::Ref<engine::Text> Unlockable;
    engine::Ref<engine::Text> Title;
    engine::Color GreenStart{0.35f, 0.85f, 0.40f, 1.0f};
    engine::Color GreenEnd{0.35f, 0.85f, 0.40f, 1.0f};
    engine::Color Green{0.35f, 0.85f, 0.40f, 1.0f};
    engine::Ref<engine::RawImage> TrophyIcon;
    std::shared_ptr<engine::Texture2D> Bronze;
    std::shared_ptr<engine::Texture2D> Silver;
    std::shared_ptr<engine::Texture2D> Gold;
    std::optional<::Orrindale::Kestova::Unlockable> Next;
    int Target = 0;
    float Speed = 1.0f;
    IndicatorState State = IndicatorState::None;

    void OnEnable() override;
    void Refresh();
};

}  // namespace Orrindale::Kestova

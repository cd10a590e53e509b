#pragma once
// One tile of the category screen: the category's picture, name, tier and the trophies held in it,
// and its lock state. Not eligible (or with a pending unlock being shown): the trophy lock; eligible
// but locked: the unlock offer; unlocked: the statistics and SELECT. A pending unlock of the
// category is shown once, by this tile: the trophy that earned it flies in (the animator, which
// runs only then), the unlock is taken out of the profile at once, and Unlock1 waits for the
// animation while Unlock2 works straight away.
#include <cstdint>
#include <memory>

#include "core/events/TrackCategoryEvent.h"
#include "engine/core/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class RawImage;
class RectTransform;
class Text;
class Texture2D;
}  // namespace engine

namespace Orrindale::Kestova {

class SelectCategoryMenuUI;
class TrackCategory;

class CategoryPanelUI : public engine::Component {
    ENGINE_COMPONENT(CategoryPanelUI)
public:
    struct Total {
        int Bronze = 0;
        int Silver = 0;
        int Gold = 0;
        std::uint64_t Score = 0;
    };

    TrackCategory* Category = nullptr;
    engine::Ref<SelectCategoryMenuUI> Menu;
    engine::Ref<engine::GameObject> TrophyLockedOverlay;
    engine::Ref<engine::GameObject> BuyLockedOverlay;
    engine::Ref<engine::GameObject> Stats;
    engine::Ref<engine::Text> UnlockedTracks;
    engine::Ref<engine::Text> BronzeTrophies;
    engine::Ref<engine::Text> SilverTrophies;
    engine::Ref<engine::Text> GoldTrophies;
    engine::Ref<engine::Text> TotalScore;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Previous;
    engine::Ref<engine::Text> TierLabel;
    engine::Ref<engine::RawImage> Thumbnail;
    engine::Ref<engine::RawImage> EarnedTrophy;
    engine::Ref<engine::RawImage> AnimatedTrophy;
    engine::Ref<engine::Image> TierBackground;
    engine::Ref<engine::Button> SelectButton;
    engine::Ref<engine::Button> Unlock1;
    engine::Ref<engine::Button> Unlock2;
    std::shared_ptr<engine::Texture2D> Bronze;
    std::shared_ptr<engine::Texture2D> Silver;
    std::shared_ptr<engine::Texture2D> Gold;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::RectTransform> ParticlesOrigin;
    engine::AssetReference<Events::TrackCategoryEvent> OnUnlockCategory;

    bool IsEligeble = false;
    bool IsUnlocked = false;
    bool UnlockableAnimationDone = false;

    std::uint32_t CategoryId() const;
    // The trophies and coins records over the category's tracks that have records.
    static Total Count(const TrackCategory& category);

    // The texts, counts and picture, then Refresh.
    void Fill();
    void Refresh();
    void Select();
    void Unlock();
    // Animation events: the earned trophy turns white; the first unlock button may be pressed.
    void SetAnimationTrophy();
    void SetAnimationButton();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    static const bool kEvents;
    bool playingUnlock_ = false;
};

}  // namespace Orrindale::Kestova

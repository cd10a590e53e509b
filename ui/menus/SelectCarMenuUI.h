#pragma once
// The car screen: pages through the cars (SelectCar), names the car and its tier, offers its
// unlock, and starts the race with it. START shows for a car the player owns and works only when
// the chosen category's tier allows the car (else it reads "LOW TIER", and StartInfo names the
// tiers); it pulses while it works. The pad's shoulders page the cars too. While the screen is
// open the menu camera moves to the car.
#include "core/events/CarPresetGameEvent.h"
#include "core/events/SelectCarGameEvent.h"
#include "engine/core/AssetReference.h"
#include "engine/core/Ref.h"
#include "ui/base/BaseMenuUI.h"

class CarPreset;

namespace engine {
class Animator;
class Behaviour;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Orrindale::Kestova {

class SelectCar;
class TierFilter;
class TrackCategory;
class UnlockButton;

class SelectCarMenuUI : public BaseMenuUI {
    ENGINE_COMPONENT(SelectCarMenuUI)
public:
    engine::Ref<engine::Button> StartGameButton;
    engine::Ref<engine::Text> StartGameLabel;
    engine::Ref<engine::Animator> StartGameAnimator;
    engine::Ref<::Orrindale::Kestova::UnlockButton> UnlockButton;
    engine::Ref<engine::Button> CarVisualsButton;
    engine::Ref<engine::Button> CarUpgradesButton;
    engine::Ref<engine::Button> PrevCarButton;
    engine::Ref<engine::Button> NextCarButton;
    engine::Ref<engine::Text> CarsPager;
    engine::Ref<engine::Text> CarName;
    engine::Ref<engine::Image> TierBackground;
    engine::Ref<engine::Text> TierLabel;
    engine::Ref<engine::GameObject> UnlockInfo;
    engine::Ref<engine::Text> UnlockRequired;
    engine::Ref<engine::GameObject> StartInfo;
    engine::Ref<engine::Text> StartCategoryTier;
    engine::Ref<engine::Text> StartCarTier;
    SelectCar* Cars = nullptr;
    engine::AssetReference<Events::SelectCarGameEvent> OnSelectCar;
    engine::AssetReference<Events::CarPresetGameEvent> OnBuyCar;
    engine::AssetReference<Events::CarPresetGameEvent> OnUnlockCar;
    engine::Ref<::Orrindale::Kestova::TierFilter> TierFilter;
    TrackCategory* Category = nullptr;

    // The category chosen on the category screen (a listener of its channel calls this).
    void SetCategory(TrackCategory* category);
    void UpdateInterface(::CarPreset* car, int index, int count);
    void StartGame();
    void UnlockCurrentCar();
    void NextCar();
    void PrevCar();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The interface for the current car.
    void Refresh();
};

}  // namespace Orrindale::Kestova

#pragma once
// The popup that shows what a race's trophies paid: the best trophy earned (its picture, its name
// put into the Name text as authored, "GOLD TROPHY" from "{0} TROPHY"), the reward, and five
// coins flying from the reward to the popup's own balance, which rolls from the balance before
// the trophies paid to the balance now. Its button closes it.
#include <cstdint>
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Orrindale::Kestova {

class CoinParticles;
class RollingNumber;
struct PendingTrophies;

class TrophyPopup : public BaseBehaviour {
    ENGINE_COMPONENT(TrophyPopup)
public:
    static constexpr int kCoins = 5;
    static constexpr float kFirstWait = 0.5f;
    static constexpr float kRollSeconds = 0.5f;

    engine::Ref<engine::Image> Trophy;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Reward;
    engine::Ref<engine::Button> Button;
    engine::Ref<RollingNumber> Balance;
    engine::Ref<CoinParticles> Particles;
    engine::Ref<engine::RectTransform> Origin;
    engine::Ref<engine::RectTransform> Target;
    // The trophies' pictures: the tint of the Trophy image.
    engine::Color Bronze{0.80f, 0.50f, 0.25f, 1.0f};
    engine::Color Silver{0.78f, 0.80f, 0.84f, 1.0f};
    engine::Color Gold{1.00f, 0.80f, 0.20f, 1.0f};
    std::string Format;
    std::uint32_t TotalReward = 0;
    // The last coin of the reward's flight arrived.
    engine::CallbackList<> CoinsLanded;

    void Awake() override;
    void Open(const PendingTrophies& trophies);
    void Close();
    bool IsOpen() const;

private:
    engine::Routine FlyCoins();
    void FirstArrived();
    void LastArrived();
    bool formatCaptured_ = false;
    bool buttonBound_ = false;
};

}  // namespace Orrindale::Kestova

#pragma once
// A balance in a screen's header: one currency of the profile, written "#,0". Once a frame (and
// when enabled) it shows the amount whenever it differs from the one last shown, except while a
// flight of currency particles holds it: StartAnimation freezes it on the last amount shown,
// Animate rolls it to the amount now, EndAnimation lets it follow the profile again.
//
// The family: Coins, GoldBars and Spins (the profile's coins, gold bars and wheelspins).
#include <cstdint>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Orrindale::Kestova {

class RollingNumber;

class Balance : public BaseBehaviour {
public:
    engine::Ref<engine::Text> Amount;
    engine::Ref<RollingNumber> Rolling;                  // writes into Amount while animated
    engine::Ref<engine::RectTransform> ParticlesTarget;  // where currency flies to; may be empty
    bool IsAnimated = false;
    std::uint64_t Cache = 0;

    virtual std::uint64_t GetCurrentAmount() const = 0;

    void OnEnable() override;
    void Update() override;

    void StartAnimation();
    void Animate(float duration);
    void EndAnimation();

private:
    void Refresh();
};

class Coins : public Balance {
    ENGINE_COMPONENT(Coins)
public:
    std::uint64_t GetCurrentAmount() const override;
};

class GoldBars : public Balance {
    ENGINE_COMPONENT(GoldBars)
public:
    std::uint64_t GetCurrentAmount() const override;
};

class Spins : public Balance {
    ENGINE_COMPONENT(Spins)
public:
    std::uint64_t GetCurrentAmount() const override;
};

}  // namespace Orrindale::Kestova

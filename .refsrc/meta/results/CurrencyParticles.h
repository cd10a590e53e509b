#pragma once
// Currency flying into a balance: Play freezes the balance, flies Count coins from a rectangle to
// the balance's ParticlesTarget, rolls the balance on the first arrival (0.5 s; at once for a
// single coin) and tells OnRollStart, and lets the balance follow the profile again after the
// last. Delay freezes the balance alone, so that the header keeps the old amount while the coins
// are on their way to the profile.
#include <cstdint>

#include "core/BaseBehaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace Orrindale::Kestova {

class Balance;
class CoinParticles;

class CurrencyParticles : public BaseBehaviour {
    ENGINE_COMPONENT(CurrencyParticles)
public:
    static constexpr float kRollSeconds = 0.5f;

    engine::Ref<::Orrindale::Kestova::Balance> Balance;
    engine::Ref<CoinParticles> Particles;
    std::uint8_t Count = 0;
    engine::CallbackList<> OnRollStart;

    void Delay();
    void Play(const engine::RectTransform* origin, std::uint8_t count);
    // A flight is on its way (from Play until its last coin arrived).
    bool Flying() const { return flying_; }

private:
    void FirstArrived();
    void LastArrived();
    bool flying_ = false;
};

}  // namespace Orrindale::Kestova

#pragma once
// Flights of coins from one rectangle to another (a results row to the header's balance, the
// trophy popup's reward to its balance). At its start it makes MaxParticles hidden coins from its
// template ("Coin#1" ...), reused in turn; each Play is one of five batches, whose first and last
// arrivals are told on OnFirstParticle and OnLastParticle (every one on OnEachParticle).
//
// Units: the flight's own rectangle (stretched over its canvas) in reference units, from its
// bottom-left corner; the coins are anchored there, so a coin's anchored position is its point.
#include <array>
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {
class RectTransform;
}

namespace Orrindale::Kestova {

class CoinParticle;

class CoinParticles : public BaseBehaviour {
    ENGINE_COMPONENT(CoinParticles)
public:
    static constexpr int kBatches = 5;
    struct Batch {
        int Current = 0;
        int Original = 0;
    };

    engine::Ref<CoinParticle> Template;
    engine::Vector3 Spread{60.0f, 40.0f, 0.0f};
    int MaxParticles = 25;
    int NextParticle = 0;
    int NextBatch = 0;
    std::array<Batch, kBatches> Batches{};
    engine::CallbackList<> OnFirstParticle;
    engine::CallbackList<> OnEachParticle;
    engine::CallbackList<> OnLastParticle;

    void Start() override;

    // Flies `amount` coins from the centre of `origin` to the centre of `target`.
    void Play(int amount, const engine::RectTransform* origin, const engine::RectTransform* target);
    void Play(int amount, const engine::Vector3& origin, const engine::Vector3& target);
    // A coin of `batch` arrived.
    void Report(int batch);

    // The centre of a rectangle in this flight's units.
    engine::Vector3 CentreOf(const engine::RectTransform& rect) const;
    const std::vector<engine::Ref<CoinParticle>>& Particles() const { return particles_; }

private:
    void MakeParticles();
    std::vector<engine::Ref<CoinParticle>> particles_;
};

}  // namespace Orrindale::Kestova

/*
 * Runs overlapping coin flights from a fixed pool and a ring of batch counters. Play claims the
 * next batch slot, then launches coins in turn; each coin calls Report on arrival, which counts
 * its batch down and fires the callbacks. NextParticle and NextBatch wrap round, so coins and
 * slots are reused.
 */
#include "meta/results/CoinParticles.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "meta/results/CoinParticle.h"

namespace Orrindale::Kestova {

void CoinParticles::Start() {
    MakeParticles();
}

void CoinParticles::MakeParticles() {
    // Start and Play both call this, and the pool is built by whichever comes first. Without a
    // Template it stays empty and Play does nothing.
    if (!particles_.empty() || !Template) return;
    for (int i = 0; i < MaxParticles; ++i) {
        engine::GameObject& copy =
            engine::Engine::Current().Instantiate(Template->gameObject(), &transform());
        copy.SetName("Coin#" + std::to_string(i + 1));
        copy.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        copy.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        auto* particle = copy.GetComponent<CoinParticle>();
        particle->Parent = this;
        // None marks the copy as free, so its first launch in Play reports no arrival.
        particle->State = ParticleState::None;
        copy.SetActive(false);
        particles_.emplace_back(particle);
    }
}

engine::Vector3 CoinParticles::CentreOf(const engine::RectTransform& rect) const {
    const engine::Vector2 centre = rect.ScreenRect().Center();
    const auto* own = gameObject().GetComponent<engine::RectTransform>();
    if (own == nullptr) return {centre.x, centre.y, 0.0f};
    const engine::Rect screen = own->ScreenRect();
    const engine::Vector2 size = own->Size();
    // Screen units per unit of this flight, taken from the width and used for both axes. A flight
    // 1280 wide shown 1920 wide gives 1.5, so a centre 300 from the left edge becomes 200. A zero
    // width gives 1, which avoids dividing by zero.
    const float scale = size.x > 0.0f && screen.width > 0.0f ? screen.width / size.x : 1.0f;
    return {(centre.x - screen.x) / scale, (centre.y - screen.y) / scale, 0.0f};
}

void CoinParticles::Play(int amount, const engine::RectTransform* origin,
                         const engine::RectTransform* target) {
    if (origin == nullptr || target == nullptr) return;
    Play(amount, CentreOf(*origin), CentreOf(*target));
}

void CoinParticles::Play(int amount, const engine::Vector3& origin, const engine::Vector3& target) {
    MakeParticles();
    if (amount <= 0 || particles_.empty()) return;
    const int batch = NextBatch;
    NextBatch = (NextBatch + 1) % kBatches;
    // Both counts start equal, and that equality is how Report recognises the first arrival.
    Batches[static_cast<std::size_t>(batch)] = {amount, amount};
    for (int i = 0; i < amount; ++i) {
        CoinParticle* particle = particles_[static_cast<std::size_t>(NextParticle)].get();
        // With 25 coins and NextParticle at 20, ten coins use 20 to 24 and then 0 to 4. An amount
        // of 30 takes over five coins of its own batch, which count as arrived during this call.
        NextParticle = (NextParticle + 1) % static_cast<int>(particles_.size());
        if (particle == nullptr) continue;
        const engine::Vector3 spawn =
            origin + engine::Vector3(engine::Random::Range(-1.0f, 1.0f) * Spread.x,
                                     engine::Random::Range(-1.0f, 1.0f) * Spread.y, 0.0f);
        // A coin still flying for an earlier batch is taken over: that batch counts it as arrived.
        if (particle->State != ParticleState::None) Report(particle->Batch);
        // Launch overwrites Batch, so the report for the earlier batch has to come before it.
        particle->Launch(batch, origin, spawn, target);
        particle->gameObject().SetActive(true);
    }
}

void CoinParticles::Report(int batch) {
    if (batch < 0 || batch >= kBatches) return;
    Batch& b = Batches[static_cast<std::size_t>(batch)];
    // A count of 0 is an unused or finished batch; returning here keeps OnLastParticle from firing
    // again.
    if (b.Current <= 0) return;
    // In a batch of one coin, all three callbacks fire in this single call, in the order first,
    // each, last.
    if (b.Current == b.Original) OnFirstParticle.Invoke();
    OnEachParticle.Invoke();
    --b.Current;
    if (b.Current == 0) OnLastParticle.Invoke();
}

}  // namespace Orrindale::Kestova

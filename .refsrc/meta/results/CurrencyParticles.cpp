/*
 * Ties a coin flight to a balance display. Play freezes the balance and listens for the first and
 * last arrival; FirstArrived starts the roll, and LastArrived stops listening and releases the
 * balance. Count carries the size of the latest Play over to FirstArrived.
 */
#include "meta/results/CurrencyParticles.h"

#include "engine/ui/RectTransform.h"
#include "meta/results/Balance.h"
#include "meta/results/CoinParticles.h"

namespace Orrindale::Kestova {

void CurrencyParticles::Delay() {
    if (Balance) Balance->StartAnimation();
}

void CurrencyParticles::Play(const engine::RectTransform* origin, std::uint8_t count) {
    if (!Balance || !Balance->ParticlesTarget) return;
    Count = count;
    Balance->StartAnimation();
    if (!Particles || origin == nullptr || count == 0) {
        // Nothing can fly: the balance catches up at once.
        Balance->Animate(0.0f);
        // Told without a flight as well, so whatever hangs on the start of the roll still happens.
        OnRollStart.Invoke();
        Balance->EndAnimation();
        return;
    }
    // Removing first keeps a second Play during a flight from subscribing twice.
    Particles->OnFirstParticle.RemoveListener(this, &CurrencyParticles::FirstArrived);
    Particles->OnLastParticle.RemoveListener(this, &CurrencyParticles::LastArrived);
    Particles->OnFirstParticle.AddListener(this, &CurrencyParticles::FirstArrived);
    Particles->OnLastParticle.AddListener(this, &CurrencyParticles::LastArrived);
    // The flag and listeners are set before the call below, since it can report arrivals before it
    // returns when it takes over coins still in flight.
    flying_ = true;
    Particles->Play(count, origin, Balance->ParticlesTarget.get());
}

void CurrencyParticles::FirstArrived() {
    if (Balance) Balance->Animate(Count == 1 ? 0.0f : kRollSeconds);
    OnRollStart.Invoke();
}

void CurrencyParticles::LastArrived() {
    if (Particles) {
        // Listening ends with the flight, so later flights others start on the same Particles do
        // not move this balance.
        Particles->OnFirstParticle.RemoveListener(this, &CurrencyParticles::FirstArrived);
        Particles->OnLastParticle.RemoveListener(this, &CurrencyParticles::LastArrived);
    }
    if (Balance) Balance->EndAnimation();
    flying_ = false;
}

}  // namespace Orrindale::Kestova

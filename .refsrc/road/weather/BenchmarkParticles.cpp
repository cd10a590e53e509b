/*
 * Feeds a particle system's emission rate from a quality-dependent amount, through Apply, which
 * serves both as a direct call and as the listener.
 */
#include "road/weather/BenchmarkParticles.h"

#include "car/handling/WheelParticles.h"
#include "car/input/GameOptions.h"
#include "engine/render/ParticleSystem.h"

namespace Orrindale::Kestova {

void BenchmarkParticles::CheckDependencies() {
    IsAssigned(Particles, "Particles");
    IsAssigned(ParticlesQuality, "ParticlesQuality");
}

void BenchmarkParticles::OnEnable() {
    Apply();
    // The event reports only later changes, so the direct call above sets the first rate.
    GameOptions::OnQualityChanged().AddListener(this, &BenchmarkParticles::Apply);
}

void BenchmarkParticles::OnDisable() {
    GameOptions::OnQualityChanged().RemoveListener(this, &BenchmarkParticles::Apply);
}

void BenchmarkParticles::Apply() {
    if (Particles && ParticlesQuality)
        Particles->rateOverTime = static_cast<float>(ParticlesQuality->Amount());
}

}  // namespace Orrindale::Kestova

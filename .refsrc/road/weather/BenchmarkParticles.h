#pragma once
// A particle system whose amount follows the graphics quality: while enabled, and again whenever
// the player changes the quality, its emission rate is the quality's entry of ParticlesQuality.
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

class WheelParticles;

namespace engine {
class ParticleSystem;
}

namespace Orrindale::Kestova {

class BenchmarkParticles : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(BenchmarkParticles)
public:
    void CheckDependencies() override;
    engine::Ref<engine::ParticleSystem> Particles;
    engine::Ref<WheelParticles> ParticlesQuality;

    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Orrindale::Kestova

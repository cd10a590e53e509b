#pragma once
// One flying coin of a CoinParticles flight. Its life: a random wait hidden at the origin (Spawn),
// fading in while it drifts out to its own spawn point at 100 units a second (Appear), a short
// hover (Wait), then the flight to the target at its own speed (Move); on arrival it reports its
// batch to the flight and hides. Positions are in the flight's own units (see CoinParticles).
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {
class Image;
}

namespace Orrindale::Kestova {

class CoinParticles;

enum class ParticleState : std::int32_t { None = 0, Spawn = 1, Appear = 2, Wait = 3, Move = 4 };

class CoinParticle : public BaseBehaviour {
    ENGINE_COMPONENT(CoinParticle)
public:
    static constexpr float kBaseVelocity = 528.0f;
    static constexpr float kAppearSpeed = 100.0f;
    static constexpr float kArrived = 0.001f;

    engine::Ref<engine::Image> Image;
    int Batch = 0;
    float Velocity = 0.0f;
    engine::Vector3 Spawn{0.0f, 0.0f, 0.0f};
    engine::Vector3 Target{0.0f, 0.0f, 0.0f};
    float Duration = 0.0f;
    float Wait = 0.0f;
    ParticleState State = ParticleState::None;
    engine::Ref<CoinParticles> Parent;

    // Starts a life: placed at `origin`, heading for `spawn` and then `target`.
    void Launch(int batch, const engine::Vector3& origin, const engine::Vector3& spawn,
                const engine::Vector3& target);
    // One frame of its life (Update calls it with the frame's unscaled time).
    void Step(float deltaTime);
    void Update() override;

    engine::Vector3 Position() const;
    void SetPosition(const engine::Vector3& position);

private:
    void SetAlpha(float alpha);
};

}  // namespace Orrindale::Kestova

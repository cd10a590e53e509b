/*
 * Moves one coin along its path with a small state machine that Step advances once a frame. Launch
 * resets the state, timers and path, so a coin can be used again and again. On arrival the coin
 * deactivates itself and reports to Parent, which counts the batch.
 */
#include "meta/results/CoinParticle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/math/Vec.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "meta/results/CoinParticles.h"

namespace Orrindale::Kestova {

void CoinParticle::Launch(int batch, const engine::Vector3& origin, const engine::Vector3& spawn,
                          const engine::Vector3& target) {
    Batch = batch;
    Spawn = spawn;
    Target = target;
    // Dividing by 0.75 to 1 can only speed a coin up: the result lies between 528 and 704 units a
    // second, so coins of one batch spread out.
    Velocity = kBaseVelocity / engine::Random::Range(0.75f, 1.0f);
    SetAlpha(0.0f);
    Duration = 0.0f;
    State = ParticleState::Spawn;
    Wait = engine::Random::Range(0.0f, 0.75f);
    SetPosition(origin);
}

// Unscaled time keeps the coins flying while the game's time scale is zero.
void CoinParticle::Update() {
    Step(engine::Time::unscaledDeltaTime());
}

void CoinParticle::Step(float deltaTime) {
    switch (State) {
        case ParticleState::None:
            break;
        case ParticleState::Spawn:
            Wait -= deltaTime;
            if (Wait <= 0.0f) State = ParticleState::Appear;
            break;
        case ParticleState::Appear: {
            // Duration runs from Launch and includes the hidden wait, so alpha is full half a
            // second after launch. A coin that waited 0.1 s starts at about 0.2; one that waited
            // 0.6 s is opaque at once.
            const float alpha = std::clamp(2.0f * Duration, 0.0f, 1.0f);
            SetAlpha(alpha);
            const engine::Vector3 at = engine::Vec::MoveTowards(Position(), Spawn, kAppearSpeed * deltaTime);
            SetPosition(at);
            // Both the drift and the fade must be finished, so a coin with a nearby spawn point
            // stays there until it is opaque.
            if (engine::Vec::Distance(at, Spawn) <= kArrived && alpha >= 1.0f) {
                State = ParticleState::Wait;
                Wait = engine::Random::Range(0.1f, 0.2f);
            }
            break;
        }
        case ParticleState::Wait:
            Wait -= deltaTime;
            if (Wait <= 0.0f) State = ParticleState::Move;
            break;
        case ParticleState::Move: {
            const engine::Vector3 at = engine::Vec::MoveTowards(Position(), Target, Velocity * deltaTime);
            SetPosition(at);
            if (engine::Vec::Distance(at, Target) <= kArrived) {
                // State is cleared and the coin hidden before Report, because a listener may call
                // CoinParticles::Play and relaunch this very coin. It must then neither be counted
                // twice nor be hidden again.
                State = ParticleState::None;
                gameObject().SetActive(false);
                if (Parent) Parent->Report(Batch);
            }
            break;
        }
    }
    Duration += deltaTime;
}

// Uses the anchored position when there is a RectTransform, with z read as 0, and the local
// position otherwise. SetPosition makes the same choice, so the two always match.
engine::Vector3 CoinParticle::Position() const {
    const auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr) return gameObject().transform().localPosition();
    return {rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f};
}

void CoinParticle::SetPosition(const engine::Vector3& position) {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
        rect->anchoredPosition = {position.x, position.y};
    else
        gameObject().transform().SetLocalPosition(position);
}

void CoinParticle::SetAlpha(float alpha) {
    if (Image) Image->color.a = alpha;
}

}  // namespace Orrindale::Kestova

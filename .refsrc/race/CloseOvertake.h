#pragma once
// The close zone around a traffic car: the player's car entering it fast enough (and drifting,
// where the rule asks for it) and leaving it again, with no collision breaking the drift in
// between, is a close overtake. Each life of the traffic car pays at most one; a car handed out
// again by the pool starts afresh. Direction does not matter: passing, meeting oncoming traffic
// and slipping by a stopped car all count.
//
// The player's statistics come from the race (StatisticsSource; the race controller installs
// it), fetched on first use and kept while the race still gives them. Their CloseOvertakesChanged event is
// what the HUD shows.
#include <functional>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

class CarController;
struct CarCollision;
class CarStatisticsDriftRegime;
namespace engine {
class Collider;
}

namespace Orrindale::Kestova {

namespace Data {
class CloseOvertakes;
}

class CloseOvertake : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(CloseOvertake)
public:
    // The player's drift statistics of the race in progress, or null.
    using StatisticsSource = std::function<CarStatisticsDriftRegime*()>;
    static void SetStatisticsSource(StatisticsSource source);

    Data::CloseOvertakes* config = nullptr;
    bool overtaken = false;
    bool entered = false;
    engine::Ref<::CarController> car;
    CarStatisticsDriftRegime* m_Statistics = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void CheckDependencies() override;

private:
    CarStatisticsDriftRegime* Statistics();
    void DriftCanceled(const CarCollision& collision);
    CarStatisticsDriftRegime* subscribed_ = nullptr;
};

}  // namespace Orrindale::Kestova

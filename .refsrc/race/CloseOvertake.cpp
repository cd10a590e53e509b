#include "race/CloseOvertake.h"

#include "car/RaceLink.h"
#include "car/handling/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "race/CarStatisticsDriftRegime.h"
#include "race/CloseOvertakes.h"

namespace Orrindale::Kestova {

namespace {

CloseOvertake::StatisticsSource& Source() {
    static CloseOvertake::StatisticsSource source;
    return source;
}

}  // namespace

void CloseOvertake::SetStatisticsSource(StatisticsSource source) {
    Source() = std::move(source);
}

void CloseOvertake::CheckDependencies() {
    IsAssigned(config, "config");
}

CarStatisticsDriftRegime* CloseOvertake::Statistics() {
    // Kept while the race still has them: statistics die with their race, which may go before or
    // after this zone, so a kept pointer the race no longer gives is never touched again.
    CarStatisticsDriftRegime* current = Source() ? Source()() : nullptr;
    if (current != m_Statistics) {
        m_Statistics = current;
        subscribed_ = nullptr;
    }
    return m_Statistics;
}

void CloseOvertake::OnEnable() {
    overtaken = false;
    entered = false;
    if (CarStatisticsDriftRegime* stats = Statistics(); stats != nullptr && subscribed_ == nullptr) {
        stats->DriftCanceled.AddListener(this, &CloseOvertake::DriftCanceled);
        subscribed_ = stats;
    }
}

void CloseOvertake::OnDisable() {
    CarStatisticsDriftRegime* subscribed = subscribed_;
    if (subscribed != nullptr && Statistics() == subscribed)
        subscribed->DriftCanceled.RemoveListener(this, &CloseOvertake::DriftCanceled);
    subscribed_ = nullptr;
}

void CloseOvertake::DriftCanceled(const CarCollision& /*collision*/) {
    entered = false;
}

void CloseOvertake::OnTriggerEnter(engine::Collider& other) {
    if (overtaken || config == nullptr || !RaceLink::IsPlayer(other.gameObject())) return;
    CarStatisticsDriftRegime* stats = Statistics();
    car = other.gameObject().GetComponentInParent<::CarController>();
    if (stats == nullptr || !car) return;
    // A zone enabled before the race had statistics hears the drift's cancellation from now on.
    if (subscribed_ == nullptr) {
        stats->DriftCanceled.AddListener(this, &CloseOvertake::DriftCanceled);
        subscribed_ = stats;
    }
    entered = (!config->MustBeInDrift || stats->InDrift) && config->MinSpeed <= car->SpeedInHour();
}

void CloseOvertake::OnTriggerExit(engine::Collider& other) {
    if (!entered || !RaceLink::IsPlayer(other.gameObject())) return;
    if (CarStatisticsDriftRegime* stats = Statistics()) stats->AddCloseOvertake();
    overtaken = true;
    entered = false;
}

}  // namespace Orrindale::Kestova

#pragma once
// Writes its car's state to a telemetry log once per physics step (see TelemetryLog for the
// columns). The executable puts it on the player's car for --telemetry.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/telemetry/TelemetryLog.h"

class CarController;

class CarTelemetry : public engine::Component {
    ENGINE_COMPONENT(CarTelemetry)
public:
    engine::Ref<CarController> Car;  // found on the same object when created
    std::shared_ptr<TelemetryLog> Log;

    void Awake() override;
    void FixedUpdate() override;

    // The row its car gives now.
    TelemetryLog::Row Sample() const;
};

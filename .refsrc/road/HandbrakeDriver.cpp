/*
 * Sends the holding controls again each physics step, while a controller is set.
 */
#include "road/HandbrakeDriver.h"

#include "car/handling/CarController.h"

namespace Orrindale::Kestova::AI {

void HandbrakeDriver::FixedUpdate() {
    if (controller) controller->UpdateControls(0.0f, desiredSpeed, false, true);
}

}  // namespace Orrindale::Kestova::AI

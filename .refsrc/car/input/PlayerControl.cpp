/*
 * Ends the player's input at the finish by disabling this component.
 */
#include "car/input/PlayerControl.h"

void PlayerControl::OnFinishRace() {
    SetEnabled(false);
}

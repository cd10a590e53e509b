/*
 * Switches the sun's shadows off at start if the race has none; otherwise its own mode stays.
 */
#include "road/weather/Sunlight.h"

#include "car/RaceLink.h"
#include "engine/render/Light.h"

namespace Orrindale::Kestova {

void Sunlight::CheckDependencies() {
    IsAssigned(Sun, "Sun");
}

void Sunlight::Start() {
    if (Sun && !RaceLink::CurrentOrDefault().Shadows()) Sun->shadows = engine::LightShadows::None;
}

}  // namespace Orrindale::Kestova

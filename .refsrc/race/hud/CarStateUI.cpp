/*
 * Shows the player car's engine speed, road speed and gear. The needle moves on each update so it
 * stays smooth, while the two texts change only after UpdateFrameCount updates have been skipped.
 */
#include "race/hud/CarStateUI.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "car/handling/CarController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/hud/HudPlayerCar.h"

std::string CarStateUI::SpeedTextFor(float metresPerSecond) {
    const float kmh = metresPerSecond * 3.6f;
    // Rounding a NaN or infinity to an integer has no defined result, so it is caught first.
    if (!std::isfinite(kmh)) return "000";
    // Halves away from zero, at least three digits, the sign in front of the digits.
    const long speed = std::lround(kmh);
    // For example, 1 m/s gives 3.6 and shows "004", and -1 m/s shows "-004".
    return speed < 0 ? fmt::format("-{:03d}", -speed) : fmt::format("{:03d}", speed);
}

std::string CarStateUI::GearTextFor(int gear) {
    if (gear == 0) return "N";
    if (gear == -1) return "R";
    return std::to_string(gear);
}

float CarStateUI::NeedleAngle(float rpm, float maxRpm) const {
    // A share of 0.5 points midway between the two angles; an unusable maximum or rpm rests at
    // MinArrowAngle.
    const float share = maxRpm > 0.0f && std::isfinite(rpm) ? rpm / maxRpm : 0.0f;
    return MinArrowAngle + share * (MaxArrowAngle - MinArrowAngle);
}

CarController* CarStateUI::FindCar() {
    if (!Car) Car = HudPlayerCar::Find();
    return Car.get();
}

void CarStateUI::Update() {
    const CarController* car = FindCar();
    if (car == nullptr) return;
    if (TahometerArrow) TahometerArrow->rotation = NeedleAngle(car->EngineRPM, car->GetMaxRPM());
    // With UpdateFrameCount at 4, four updates return here and the fifth writes the texts.
    if (CurrentFrame < UpdateFrameCount) {
        ++CurrentFrame;
        return;
    }
    CurrentFrame = 0;
    if (SpeedText) SpeedText->text = SpeedTextFor(car->CurrentSpeed);
    if (CurrentGearText) CurrentGearText->text = GearTextFor(car->CurrentGear);
}

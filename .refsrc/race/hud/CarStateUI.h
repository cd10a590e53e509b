#pragma once
// Speed, gear and the tachometer of the player's car. The needle follows every frame; the texts
// are written once every UpdateFrameCount + 1 frames (the first time on frame UpdateFrameCount + 1,
// so the authored placeholders show until then), which keeps the numbers readable mid-slide.
//   needle angle = MinArrowAngle + EngineRPM / MaxRPM × (MaxArrowAngle − MinArrowAngle) degrees
//   speed        = km/h with at least three digits ("087")
//   gear         = "N" for neutral, "R" for reverse, else the gear's number
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CarController;

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class CarStateUI : public engine::Component {
    ENGINE_COMPONENT(CarStateUI)
public:
    int UpdateFrameCount = 3;
    engine::Ref<engine::Text> SpeedText;
    engine::Ref<engine::Text> CurrentGearText;
    engine::Ref<engine::RectTransform> TahometerArrow;
    float MinArrowAngle = 0.0f;     // degrees at 0 rpm
    float MaxArrowAngle = -315.0f;  // degrees at full revs (clockwise)
    int CurrentFrame = 0;
    // The race's player car; looked up each frame until there is one.
    engine::Ref<CarController> Car;

    void Update() override;

    static std::string SpeedTextFor(float metresPerSecond);
    static std::string GearTextFor(int gear);
    // The needle's angle for `rpm` of `maxRpm`; a car without a rev limit reads MinArrowAngle.
    float NeedleAngle(float rpm, float maxRpm) const;

private:
    CarController* FindCar();
};

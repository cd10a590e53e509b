#pragma once
// The headless demo's scoreboard: rides on the player's car, watches the run and tells, once the
// car crosses the finish, how it went (time, top speed, the longest slide held).
#include <string>

#include "engine/core/Component.h"

class CarController;

namespace kestova::scenes {

class DemoRaceReport : public engine::Component {
    ENGINE_COMPONENT(DemoRaceReport)
public:
    // A slide counts while the car is sideways by at least this much above this speed.
    static constexpr float kSlideAngle = 20.0f;     // degrees
    static constexpr float kSlideSpeedKmh = 40.0f;  // km/h

    void Awake() override;
    void FixedUpdate() override;

    bool Finished() const { return finished_; }
    float FinishTime() const { return finishTime_; }  // seconds from the car's first step
    float TopSpeedKmh() const { return topSpeedKmh_; }
    float LongestSlide() const { return longestSlide_; }  // seconds
    // One line for the console, finished or not.
    std::string Summary(const std::string& trackName, const std::string& carName) const;
    // The same line for a race that ended (`finished` at the line) after `seconds` of racing.
    std::string Summary(const std::string& trackName, const std::string& carName, bool finished,
                        float seconds) const;

private:
    CarController* car_ = nullptr;
    bool finished_ = false;
    float elapsed_ = 0.0f;
    float finishTime_ = 0.0f;
    float topSpeedKmh_ = 0.0f;
    float slide_ = 0.0f;
    float longestSlide_ = 0.0f;
};

}  // namespace kestova::scenes

/*
 * Measures a run of the car it shares an object with: each physics step adds to the clock, the top
 * speed and the current slide until the car's finish callback freezes them, and Summary puts the
 * totals into words.
 */
#include "scenes/DemoRaceReport.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "car/handling/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace kestova::scenes {

void DemoRaceReport::Awake() {
    car_ = gameObject().GetComponent<CarController>();
    if (car_ == nullptr) return;
    car_->RouteFinishAction.push_back([this] {
        if (finished_) return;
        finished_ = true;
        finishTime_ = elapsed_;
    });
}

void DemoRaceReport::FixedUpdate() {
    if (car_ == nullptr || finished_) return;
    elapsed_ += engine::Time::fixedDeltaTime();
    topSpeedKmh_ = std::max(topSpeedKmh_, car_->SpeedInHour());
    const bool sliding =
        std::fabs(car_->VelocityAngle) >= kSlideAngle && car_->SpeedInHour() >= kSlideSpeedKmh;
    // One step below either limit ends the slide: 1.2 s sideways, a straight step and then 0.8 s
    // more give a longest slide of 1.2 s, not 2.0 s.
    slide_ = sliding ? slide_ + engine::Time::fixedDeltaTime() : 0.0f;
    longestSlide_ = std::max(longestSlide_, slide_);
}

std::string DemoRaceReport::Summary(const std::string& trackName, const std::string& car) const {
    return Summary(trackName, car, finished_, finished_ ? finishTime_ : elapsed_);
}

std::string DemoRaceReport::Summary(const std::string& trackName, const std::string& car, bool finished,
                                    float seconds) const {
    if (!finished)
        return fmt::format("Demo race on {} with {}: did not finish in {:.1f} s (top speed {:.0f} km/h).",
                           trackName, car, seconds, topSpeedKmh_);
    return fmt::format(
        "Demo race on {} with {}: finished in {:.2f} s, top speed {:.0f} km/h, longest slide {:.1f} s.",
        trackName, car, seconds, topSpeedKmh_, longestSlide_);
}

}  // namespace kestova::scenes

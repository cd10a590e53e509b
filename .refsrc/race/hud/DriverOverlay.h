#pragma once
// The driver's overlay, for tuning the handling by eye: speed, slide angle, yaw rate, gear and
// revs; each wheel's slip and load as small bars; the throttle, brake, steer and handbrake the car
// is given; the frame time and the time of the frame's physics steps with a short history graph.
// It reads what the telemetry writes, straight from the car. F3 (or a quick three-finger tap on a
// touch screen) turns it on and off; off by default, the choice kept in the options' settings
// store under "DriverOverlay".
//
// Off, it costs nothing but a look at the keys and fingers: its widgets are made the first time it
// shows, on a canvas of their own that is switched off with it, and the step clock reads no time.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CarController;
class DriverStepClock;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class DriverOverlay : public engine::Component {
    ENGINE_COMPONENT(DriverOverlay)
public:
    static constexpr const char* kStoreKey = "DriverOverlay";
    static constexpr const char* kObjectName = "Driver Overlay";
    static constexpr int kHistory = 60;           // frames in the graph
    static constexpr float kTapSeconds = 0.5f;    // three fingers down and up within this
    static constexpr float kGraphFullMs = 33.3f;  // a bar of the graph at its full height

    // The car shown; the race's player car when not set.
    engine::Ref<CarController> Car;

    // An object with the overlay (its widgets come when it first shows); once per scene.
    static DriverOverlay& Build();

    bool Shown() const { return shown_; }
    // Shows or hides it and keeps the choice.
    void SetShown(bool shown);

    // Whether a touch screen's fingers made a three-finger tap: call once a frame with the fingers
    // down and the time; true on the frame the last of a quick three lifts.
    bool SeeFingers(int fingersDown, float now);

    void Start() override;
    void Update() override;

    // What the widgets show, worked out from the car; public for the tests.
    struct Reading {
        float speedKmh = 0.0f, slideDegrees = 0.0f, yawDegreesPerSecond = 0.0f, rpm = 0.0f;
        int gear = 0;
        std::array<float, 4> slip{},
            load{};  // 0 to 1: slip at 1 is a full slide; load 1 is twice the resting load
        float throttle = 0.0f, brake = 0.0f, steer = 0.0f, handbrake = 0.0f;  // steer −1 left to 1 right
    };
    static Reading Read(const CarController& car);

private:
    void BuildWidgets();
    void Refresh();

    bool shown_ = false;
    engine::Ref<engine::GameObject> canvas_;
    engine::Ref<engine::Text> headline_, motion_, times_;
    std::array<engine::Ref<engine::Image>, 4> slipBars_, loadBars_;
    std::array<engine::Ref<engine::Image>, 4> inputBars_;  // throttle, brake, steer, handbrake
    std::vector<engine::Ref<engine::Image>> graph_;
    std::vector<float> history_;  // frame milliseconds, oldest first
    DriverStepClock* clock_ = nullptr;
    int tapFingers_ = 0;
    float tapStart_ = -1.0f;
    bool tapBroken_ = false;
};

/*
 * Turns what a keyboard player would see of a sliding car into key states, frame by frame. Drive
 * stores each frame's slide angle and speed, looks the car up one reaction time back, and runs the
 * phases Launch, Kick, Hold and Recover on that late view. Hold and Recover compute analogue
 * wishes for steering and throttle, which two TapKey objects turn into key levels. Angles are
 * mirrored by the slide direction first and the steering is mirrored back at the end, so the
 * phases handle one side. Press then copies the latest keys into the input state, so it belongs
 * after Drive.
 */
#include "tools/drift/KeyboardDrifter.h"

#include <algorithm>
#include <cmath>

#include "car/handling/CarController.h"
#include "engine/input/Input.h"

int KeyboardDrifter::TapKey::Follow(float wanted, float dt, float minTap, int lowest, int highest) {
    // How much of the wanted amount the finger may owe before it taps (key-seconds): smaller
    // means quicker, shorter taps.
    constexpr float kWindow = 0.08f;
    wanted = std::clamp(wanted, static_cast<float>(lowest), static_cast<float>(highest));
    debt = std::clamp(debt + (wanted - static_cast<float>(level)) * dt, -2.0f * kWindow, 2.0f * kWindow);
    held += dt;
    // With wanted 0.6, level 0 and 60 frames a second, the first frame owes 0.01, so 0.6 + 0.125
    // rounds to 1 and the key goes down. The debt then falls by 0.0067 a frame, but the key comes
    // up after four frames, once held passes a minTap of 0.06.
    const int next = std::clamp(static_cast<int>(std::lround(wanted + debt / kWindow)), lowest, highest);
    if (next != level && held >= minTap) {
        level = next;
        held = 0.0f;
    }
    return level;
}

KeyboardDrifterSettings KeyboardDrifter::PlayerFor(DriveType drive) {
    KeyboardDrifterSettings s;
    s.targetAngle = 35.0f;
    s.minKmh = 30.0f;
    s.holdSeconds = 10.0f;
    s.steerGain = 0.02f;
    s.steerIntegralGain = 0.01f;
    if (drive == DriveType::RWD) {
        s.steerRateGain = 0.01f;
        s.throttleBase = 0.6f;
        s.throttleGain = 0.02f;
        s.throttleRateGain = 0.02f;
    } else {
        s.steerRateGain = 0.02f;
        s.throttleBase = drive == DriveType::FWD ? 1.0f : 0.7f;
        s.throttleGain = 0.0f;
        s.throttleRateGain = 0.0f;
    }
    return s;
}

const KeyboardKeys& KeyboardDrifter::Drive(const CarController& car, float dt) {
    if (dt <= 0.0f) return keys_;
    const KeyboardDrifterSettings& s = settings_;
    const float sigma = s.direction >= 0 ? 1.0f : -1.0f;
    time_ += dt;
    phaseTime_ += dt;
    seen_.push_back({time_, sigma * car.VelocityAngle, car.SpeedInHour()});
    // What the player has taken in by now, and a moment before that for how fast it moves.
    auto at = [this](float t) {
        // Latest sample not newer than t. While the history is shorter than the delay, the oldest
        // sample stands in.
        const Seen* best = &seen_.front();
        for (const Seen& x : seen_)
            if (x.time <= t + 1e-6f) best = &x;
        return *best;
    };
    const Seen now = at(time_ - s.reactionSeconds);
    // Taken 0.1 s before now; the trimming below keeps 0.2 s beyond the reaction time so that this
    // lookup still finds its sample.
    const Seen before = at(time_ - s.reactionSeconds - 0.1f);
    while (seen_.size() > 2 && seen_[1].time < time_ - s.reactionSeconds - 0.2f) seen_.pop_front();
    const float rate = now.time > before.time ? (now.angle - before.angle) / (now.time - before.time) : 0.0f;

    KeyboardKeys k;
    int steerLevel = 0;  // in the slide's frame: +1 counter-steers (towards the velocity)
    switch (phase_) {
        case Phase::Launch:
            k.up = true;
            if (now.kmh >= s.entryKmh) Enter(Phase::Kick);
            break;
        case Phase::Kick:
            steerLevel = -1;  // into the turn
            if (s.kick == DriftKick::Handbrake)
                k.handbrake = true;
            else if (s.kick == DriftKick::PowerOver)
                k.up = true;
            if (now.angle >= s.kickAngle || phaseTime_ > s.kickSeconds) {
                Enter(Phase::Hold);
                // Fresh TapKeys start released with held at 1 s, so the first tap of the hold
                // needn't wait out the shortest tap.
                steerIntegral_ = s.steerBias;
                steer_ = TapKey{};
                throttle_ = TapKey{};
            }
            break;
        case Phase::Hold: {
            const float error = now.angle - s.targetAngle;
            steerIntegral_ = std::clamp(steerIntegral_ + s.steerIntegralGain * error * dt, -0.7f, 0.7f);
            const float wantSteer = s.steerGain * error + s.steerRateGain * rate + steerIntegral_;
            steerLevel = steer_.Follow(wantSteer, dt, s.minTapSeconds, -1, 1);
            // Power on driven rear wheels swings the tail out; on driven front wheels it pulls the
            // nose straight, so such a slide is fed by lifting off. Four driven wheels: as learnt.
            const DriveType drive = car.CarConfig.DriveType;
            const float feeds = drive == DriveType::FWD                          ? -1.0f
                                : drive == DriveType::AWD && !s.awdThrottleFeeds ? -1.0f
                                                                                 : 1.0f;
            // For a rear-driven player 10 degrees too deep and growing at 20 degrees per second:
            // 0.6 - (0.02 * 10 + 0.02 * 20) = 0, so the key comes up.
            float wantThrottle =
                s.throttleBase - feeds * (s.throttleGain * error + s.throttleRateGain * rate);
            if (now.kmh < s.minKmh) wantThrottle = 1.0f;
            k.up = throttle_.Follow(wantThrottle, dt, s.minTapSeconds, 0, 1) > 0;
            if (phaseTime_ >= s.holdSeconds) Enter(Phase::Recover);
            break;
        }
        case Phase::Recover: {
            // The target is now a straight car, without the integral; no case leads out of this
            // phase.
            const float want = s.steerGain * now.angle + s.steerRateGain * rate;
            steerLevel = steer_.Follow(want, dt, s.minTapSeconds, -1, 1);
            k.up = throttle_.Follow(0.3f, dt, s.minTapSeconds, 0, 1) > 0;
            break;
        }
    }
    // Counter-steer is towards the velocity: right for a left-hand slide (sigma +1).
    const int world = static_cast<int>(sigma) * steerLevel;
    k.right = world > 0;
    k.left = world < 0;
    if ((k.left && !keys_.left) || (k.right && !keys_.right) || (k.up && !keys_.up)) ++taps_;
    keys_ = k;
    return keys_;
}

void KeyboardDrifter::Press(engine::InputState& input) const {
    // Released keys are written too, otherwise a key let go in Drive would stay down in the input
    // state.
    input.SetKey(engine::KeyCode::LeftArrow, keys_.left);
    input.SetKey(engine::KeyCode::RightArrow, keys_.right);
    input.SetKey(engine::KeyCode::UpArrow, keys_.up);
    input.SetKey(engine::KeyCode::DownArrow, keys_.down);
    input.SetKey(engine::KeyCode::Space, keys_.handbrake);
}

void KeyboardDrifter::Enter(Phase phase) {
    phase_ = phase;
    phaseTime_ = 0.0f;
}

/*
 * Turns device reports into input state for one frame. BeginFrame clears the last frame's key
 * edges and touch movement, the setters then record what changed, and UpdateAxes moves the
 * smoothed axes towards the keys now held. Input's static getters read one shared InputState;
 * unknown axis or button names give 0 or false.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The usual feel of keyboard axes: rise towards the keys at this rate, fall back at that one,
// and snap through zero when the direction reverses.
constexpr float kSensitivity = 3.0f;
constexpr float kGravity = 3.0f;

// With dt 0.1 the step is 0.3, so a key held from rest gives 0.3, 0.6, 0.9 and then 1, clamped at
// the target. Reversing at 0.6 drops to 0 first and ends that same frame at -0.3.
float Advance(float value, float target, float dt) {
    if (target != 0.0f) {
        if (value != 0.0f && (value > 0.0f) != (target > 0.0f)) value = 0.0f;  // snap
        const float step = kSensitivity * dt;
        return target > value ? std::min(value + step, target) : std::max(value - step, target);
    }
    const float step = kGravity * dt;
    // A value within one step of zero lands exactly on it, so the axis cannot overshoot and swing
    // around zero.
    if (std::fabs(value) <= step) return 0.0f;
    return value > 0.0f ? value - step : value + step;
}
}  // namespace

void InputState::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    // Must run before the loop below, which overwrites the phase and would keep lifted fingers in
    // the list.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.0f);
    }
}

void InputState::SetKey(KeyCode key, bool down) {
    const size_t i = Index(key);
    // A repeated report of the same state raises no new edge. A press and release within one frame
    // sets both edges, though held_ ends false.
    if (held_[i] == down) return;
    held_[i] = down;
    (down ? down_ : up_)[i] = true;
}

void InputState::BeginTouch(int fingerId, Vector2 pixels) {
    touches_.push_back({fingerId, pixels, Vector2(0.0f), TouchPhase::Began});
}

void InputState::MoveTouch(int fingerId, Vector2 pixels) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) {
            t.deltaPosition = pixels - t.position;
            t.position = pixels;
            // A finger that lands and moves in one frame stays Began, so readers still see its
            // start.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        }
}

void InputState::EndTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) t.phase = TouchPhase::Ended;
}

float InputState::RawHorizontal() const {
    float v = 0.0f;
    if (Key(KeyCode::D) || Key(KeyCode::RightArrow)) v += 1.0f;
    if (Key(KeyCode::A) || Key(KeyCode::LeftArrow)) v -= 1.0f;
    return v;
}

float InputState::RawVertical() const {
    float v = 0.0f;
    if (Key(KeyCode::W) || Key(KeyCode::UpArrow)) v += 1.0f;
    if (Key(KeyCode::S) || Key(KeyCode::DownArrow)) v -= 1.0f;
    return v;
}

void InputState::UpdateAxes(float dt) {
    horizontal_.value = Advance(horizontal_.value, RawHorizontal(), dt);
    vertical_.value = Advance(vertical_.value, RawVertical(), dt);
}

float InputState::Axis(std::string_view name) const {
    if (name == "Horizontal") return horizontal_.value;
    if (name == "Vertical") return vertical_.value;
    return 0.0f;
}

float InputState::AxisRaw(std::string_view name) const {
    if (name == "Horizontal") return RawHorizontal();
    if (name == "Vertical") return RawVertical();
    return 0.0f;
}

// This also puts the screen size back to 1280 by 720 and clears the driver inputs.
void InputState::ResetAll() { *this = InputState(); }

InputState& Input::state() {
    static InputState s;
    return s;
}

namespace {
template <class F>
bool Button(std::string_view name, F key) {
    // Each key is tested separately, so clicking while left control is held still counts as a new
    // press.
    if (name == "Fire1") return key(KeyCode::LeftControl) || key(KeyCode::Mouse0);
    if (name == "Jump") return key(KeyCode::Space);
    return false;
}
}  // namespace

bool Input::GetButton(std::string_view n) { return Button(n, [](KeyCode k) { return GetKey(k); }); }
bool Input::GetButtonDown(std::string_view n) { return Button(n, [](KeyCode k) { return GetKeyDown(k); }); }
bool Input::GetButtonUp(std::string_view n) { return Button(n, [](KeyCode k) { return GetKeyUp(k); }); }

}  // namespace engine

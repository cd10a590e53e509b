/*
 * Collects device reports into per-frame state and answers the game's queries from it. A frame
 * runs in a fixed order: BeginFrame clears what lasted one frame, the devices report, then
 * UpdateAxes moves the key-driven axis values. Held flags stay until a release is reported,
 * whereas down and up flags mark changes within the frame. Pad sticks and triggers bypass the
 * smoothing and are added when an axis is read. The static Input getters work on the state
 * belonging to the current engine.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// One smoothing step of a key-driven axis, never overshooting the target or 0. At sensitivity 4,
// gravity 8 and dt 0.02, a key held from rest gives 0.08; after release, 0.5 falls to 0.34, 0.18,
// 0.02 and then 0.
float Advance(const AxisSettings& a, float value, float target, float dt) {
    if (target != 0.0f) {
        if (a.snap && value != 0.0f && (value > 0.0f) != (target > 0.0f)) value = 0.0f;
        // Towards the key at the sensitivity; a key held against the axis' swing first lets it
        // fall at the gravity when that is the quicker of the two.
        const bool against = value != 0.0f && (value > 0.0f) != (target > 0.0f);
        // `against` can only be true with snap off, since snapping has already set the value to 0.
        // At sensitivity 4, gravity 8 and dt 0.02, 0.5 with the opposite key held then goes to
        // 0.34, the quicker gravity step.
        const float step = (against ? std::max(a.sensitivity, a.gravity) : a.sensitivity) * dt;
        return target > value ? std::min(value + step, target) : std::max(value - step, target);
    }
    const float step = a.gravity * dt;
    if (std::fabs(value) <= step) return 0.0f;
    return value > 0.0f ? value - step : value + step;
}

// Past the dead zone the stick's travel is stretched back to the full range.
float DeadZoned(float v, float deadZone) {
    // With a dead zone of 0.2, -0.6 becomes -(0.6 - 0.2) / 0.8 = -0.5, and 0.2 itself still gives
    // 0. A dead zone of 1 or more silences the stick and also avoids dividing by zero.
    const float m = std::fabs(v);
    if (m <= deadZone || deadZone >= 1.0f) return 0.0f;
    return std::copysign(std::min((m - deadZone) / (1.0f - deadZone), 1.0f), v);
}
}  // namespace

bool InputState::AnyKeyDown() const {
    return std::find(down_.begin(), down_.end(), true) != down_.end() ||
           std::find(padDown_.begin(), padDown_.end(), true) != padDown_.end();
}

// Has to run before the devices report, or it would wipe this frame's presses. Held keys, held pad
// buttons and axis values carry over.
void InputState::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    padDown_.fill(false);
    padUp_.fill(false);
    // Finished touches go before the phases are reset; the other way round they would turn
    // Stationary and stay in the list.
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
    // A repeated report of the same state, such as keyboard auto-repeat, is no new press. A key
    // pressed and released within one frame sets both flags, so a short tap is not lost.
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
            // A finger that lands and moves in the same frame stays Began, so the game still sees
            // the touch start.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        }
}

void InputState::EndTouch(int fingerId) {
    // The touch stays listed as Ended until the next BeginFrame, which gives the game one frame to
    // see it.
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) t.phase = TouchPhase::Ended;
}

// Opposite keys held together cancel to 0, and the axis then falls back at its gravity. The d-pad
// counts as a key here and is smoothed like one.
float InputState::RawHorizontal() const {
    float v = 0.0f;
    if (Key(KeyCode::D) || Key(KeyCode::RightArrow) || PadButtonHeld(PadButton::DpadRight)) v += 1.0f;
    if (Key(KeyCode::A) || Key(KeyCode::LeftArrow) || PadButtonHeld(PadButton::DpadLeft)) v -= 1.0f;
    return v;
}

float InputState::PadHorizontal() const {
    return DeadZoned(PadAxisValue(PadAxis::LeftX), horizontal_.settings.deadZone);
}

float InputState::PadVertical() const {
    const float dz = vertical_.settings.deadZone;
    // With the dead zone of 0.1, a right trigger at 0.55 gives 0.45 / 0.9 = 0.5. Both triggers
    // pulled equally cancel out.
    return DeadZoned(PadAxisValue(PadAxis::TriggerRight), dz) -
           DeadZoned(PadAxisValue(PadAxis::TriggerLeft), dz);
}

void InputState::SetPadAxis(PadAxis axis, float value) {
    pad_[static_cast<size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void InputState::SetPadButton(PadButton button, bool down) {
    const size_t i = static_cast<size_t>(button);
    if (padHeld_[i] == down) return;
    padHeld_[i] = down;
    (down ? padDown_ : padUp_)[i] = true;
}

void InputState::ReleasePad() {
    pad_.fill(0.0f);
    // Going through SetPadButton gives each button that was held its up flag, so the game sees a
    // release and not just a missing hold.
    for (size_t i = 0; i < padHeld_.size(); ++i) SetPadButton(static_cast<PadButton>(i), false);
}

float InputState::RawVertical() const {
    float v = 0.0f;
    if (Key(KeyCode::W) || Key(KeyCode::UpArrow)) v += 1.0f;
    if (Key(KeyCode::S) || Key(KeyCode::DownArrow)) v -= 1.0f;
    return v;
}

void InputState::UpdateAxes(float dt) {
    horizontal_.value = Advance(horizontal_.settings, horizontal_.value, RawHorizontal(), dt);
    vertical_.value = Advance(vertical_.settings, vertical_.value, RawVertical(), dt);
}

float InputState::Axis(std::string_view name) const {
    // The clamp matters when keys and pad act together: 0.7 from the keys plus 0.5 from the stick
    // reads as 1.
    if (name == "Horizontal") return std::clamp(horizontal_.value + PadHorizontal(), -1.0f, 1.0f);
    if (name == "Vertical") return std::clamp(vertical_.value + PadVertical(), -1.0f, 1.0f);
    return 0.0f;
}

float InputState::AxisRaw(std::string_view name) const {
    // Raw skips only the key smoothing; the pad's share still passes its dead zone.
    if (name == "Horizontal") return std::clamp(RawHorizontal() + PadHorizontal(), -1.0f, 1.0f);
    if (name == "Vertical") return std::clamp(RawVertical() + PadVertical(), -1.0f, 1.0f);
    return 0.0f;
}

AxisSettings InputState::axisSettings(std::string_view name) const {
    if (name == "Horizontal") return horizontal_.settings;
    if (name == "Vertical") return vertical_.settings;
    return {};
}

void InputState::SetAxisSettings(std::string_view name, const AxisSettings& settings) {
    if (name == "Horizontal") horizontal_.settings = settings;
    if (name == "Vertical") vertical_.settings = settings;
}

// Everything returns to its defaults, including axis settings and screen size. Held keys vanish
// without an up flag.
void InputState::ResetAll() {
    *this = InputState();
}

InputState& Input::state() {
    return Engine::Current().Services().Get<InputState>();
}

namespace {
// Holds the button bindings once for all three getters, which pass in the query to ask: held, down
// or up. One matching binding is enough, and an unknown name is false.
template <class F, class P>
bool Button(std::string_view name, F key, P pad) {
    if (name == "Fire1") return key(KeyCode::LeftControl) || key(KeyCode::Mouse0);
    if (name == "Jump") return key(KeyCode::Space) || pad(PadButton::South) || pad(PadButton::RightShoulder);
    return false;
}
}  // namespace

bool Input::GetButton(std::string_view n) {
    return Button(
        n, [](KeyCode k) { return GetKey(k); }, [](PadButton b) { return state().PadButtonHeld(b); });
}
bool Input::GetButtonDown(std::string_view n) {
    return Button(
        n, [](KeyCode k) { return GetKeyDown(k); }, [](PadButton b) { return state().PadButtonDown(b); });
}
bool Input::GetButtonUp(std::string_view n) {
    return Button(
        n, [](KeyCode k) { return GetKeyUp(k); }, [](PadButton b) { return state().PadButtonUp(b); });
}

}  // namespace engine

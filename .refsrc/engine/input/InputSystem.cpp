/*
 * Runs input for one frame at a time: PollInput opens the frame's shared state, lets go of what
 * the last frame tapped, polls the devices, then applies each script command that has come due and
 * updates the axes. Apply turns a command into changes of that state or calls to the engine, the
 * clock or the script handler. PassWait can hold the queue, and the offset it sets delays the
 * lines behind it. Fail records a message that stops the script and asks the engine to quit.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"

namespace engine {

// Clears the state behind Input::state(), which is shared, so building another InputSystem would
// wipe input already gathered there.
InputSystem::InputSystem() {
    Input::state().ResetAll();
}

// Line times are compared with the engine's run time, not with the moment of this call: started at
// run time 10, a script runs its lines up to 10 at the next poll. Pending key and touch releases
// are kept, so whatever an earlier script tapped still comes up.
void InputSystem::Play(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
    offset_ = 0.0;
    waitingSince_.reset();
    failure_.clear();
}

// No script counts as finished. A wait that fails is not stepped over, so this stays false then
// and scriptFailure() tells the end.
bool InputSystem::scriptFinished() const {
    return !script_ || next_ >= script_->commands().size();
}

void InputSystem::PollInput() {
    InputState& s = Input::state();
    s.BeginFrame();
    // Releases come before devices and script, so a tapped key or finger stays down for the whole
    // frame that pressed it, and a new press of the same key this frame is not undone.
    for (KeyCode k : releaseNextFrame_) s.SetKey(k, false);
    releaseNextFrame_.clear();
    for (int id : endTouchNextFrame_) s.EndTouch(id);
    endTouchNextFrame_.clear();
    for (auto& d : devices_) d();
    if (script_) {
        // Script time is the engine's run time, so a paused game still replays its menu taps and a
        // suspend moves no later line. A wait line holds the rest until its object is pressable;
        // their times then count from that moment.
        const double now = Engine::Current().clock.runTime;
        const auto& cmds = script_->commands();
        // One frame applies all due lines, so a slow frame catches up. The 1e-9 absorbs rounding
        // in the sum, and the failure test stops the lines behind a failed one.
        while (failure_.empty() && next_ < cmds.size() && cmds[next_].time + offset_ <= now + 1e-9) {
            const InputCommand& c = cmds[next_];
            if (c.kind == InputCommand::Kind::Wait) {
                if (!PassWait(c, now)) break;
            } else {
                Apply(c);
            }
            ++next_;
        }
    }
    // Comes last so that the axes see the keys that devices and script set this frame.
    s.UpdateAxes(Engine::Current().clock.unscaledDeltaTime);
}

void InputSystem::Fail(const InputCommand& c, const std::string& why) {
    failure_ = "input script line " + std::to_string(c.line) + ": " + why;
    Log::Warning(failure_);  // the caller reports it on the console as the run ends
    Engine::Current().RequestQuit();
}

// Called again each frame while the wait holds. A wait for time 5 that passes at 8.5 sets the
// offset to 3.5, so a line for time 6 runs at 9.5. The offset is replaced, not summed, because
// c.time is the unshifted script time. Pressability is tested before the limit, so an object that
// turns up on the last frame still passes.
bool InputSystem::PassWait(const InputCommand& c, double now) {
    if (!waitingSince_) waitingSince_ = now;
    if (handler_ != nullptr && handler_->Locate(c.text).status == ScriptHandler::Target::Status::Pressable) {
        offset_ = now - c.time;
        waitingSince_.reset();
        return true;
    }
    if (now - *waitingSince_ >= c.limit - 1e-9) Fail(c, c.text + " never became pressable");
    return false;
}

// Each tap takes a fresh id, so several taps in one frame remain separate touches and each is
// ended by its own id at the next poll.
void InputSystem::BeginTap(Vector2 pixels) {
    // A finger only: the mouse as well would be a second pointer, and a button under both would
    // click twice.
    const int id = nextFingerId_++;
    Input::state().BeginTouch(id, pixels);
    endTouchNextFrame_.push_back(id);
}

void InputSystem::Apply(const InputCommand& c) {
    InputState& s = Input::state();
    DriverInput& d = s.driver();
    switch (c.kind) {
        case InputCommand::Kind::Steer:
            // Each driver command marks the driver input active, and no command here clears that
            // again.
            d.active = true;
            d.steer = c.x;
            break;
        case InputCommand::Kind::Throttle:
            d.active = true;
            d.throttle = c.x;
            break;
        case InputCommand::Kind::Brake:
            d.active = true;
            d.brake = c.x != 0.0f;
            break;
        case InputCommand::Kind::Handbrake:
            d.active = true;
            d.handbrake = c.x != 0.0f;
            break;
        case InputCommand::Kind::Key:
            s.SetKey(c.key, true);
            releaseNextFrame_.push_back(c.key);
            break;
        case InputCommand::Kind::Hold:
            s.SetKey(c.key, true);
            break;
        case InputCommand::Kind::Release:
            s.SetKey(c.key, false);
            break;
        case InputCommand::Kind::Tap: {
            // Normalised to pixels: 0.5 0.25 on a 1280x720 screen gives (640, 180).
            const Vector2 p(c.x * static_cast<float>(s.screenWidth()),
                            c.y * static_cast<float>(s.screenHeight()));
            BeginTap(p);
            break;
        }
        case InputCommand::Kind::Touch: {
            const Vector2 p(c.x * static_cast<float>(s.screenWidth()),
                            c.y * static_cast<float>(s.screenHeight()));
            // A finger listed as Ended or Canceled counts as up, so a touch line after a lift
            // starts a new contact instead of moving the finished one.
            bool down = false;
            for (const Touch& t : s.touches())
                if (t.fingerId == c.finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
                    down = true;
            if (down)
                s.MoveTouch(c.finger, p);
            else
                s.BeginTouch(c.finger, p);
            break;
        }
        case InputCommand::Kind::Lift:
            s.EndTouch(c.finger);
            break;
        case InputCommand::Kind::Press: {
            using Status = ScriptHandler::Target::Status;
            // Located when the line runs, not when the script is loaded. Having no handler counts
            // as Missing and so ends the run.
            const ScriptHandler::Target target =
                handler_ ? handler_->Locate(c.text)
                         : ScriptHandler::Target{Status::Missing, {}, "no widgets"};
            if (target.status == Status::Missing) {
                Fail(c, "press " + c.text + ": " + target.why);
            } else if (target.status == Status::Refused) {
                // A refused press only warns, and the script carries on without a tap.
                Log::Warning("press " + c.text + ": " + target.why);
            } else {
                // Already in pixels, so it is not scaled as a tap's position is.
                BeginTap(target.at);
            }
            break;
        }
        case InputCommand::Kind::Wait:
            break;  // held in PollInput
        case InputCommand::Kind::Screenshot:
        case InputCommand::Kind::UiTree: {
            const bool picture = c.kind == InputCommand::Kind::Screenshot;
            std::string why = "no renderer";
            const bool ok = handler_ != nullptr && (picture ? handler_->Screenshot(c.text, why)
                                                            : handler_->WriteUiTree(c.text, why));
            if (!ok)
                Fail(c, std::string("cannot write ") + (picture ? "screenshot" : "UI tree") + " '" + c.text +
                            "': " + why);
            break;
        }
        case InputCommand::Kind::Suspend:
            Engine::Current().Suspend(c.amount);
            break;
        case InputCommand::Kind::ClockShift:
            WallClock::Shift(c.amount);
            break;
        case InputCommand::Kind::ClockSet:
            // The cast drops any fraction of a second.
            WallClock::SetTo(static_cast<std::int64_t>(c.amount));
            break;
        case InputCommand::Kind::Quit:
            Engine::Current().RequestQuit();
            break;
    }
}

}  // namespace engine

#pragma once
// Feeds Input once per frame: starts the frame's state, lets the devices report (the window's
// events, a replayed script), then advances the smoothed axes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptHandler.h"

namespace engine {

class InputSystem : public System {
public:
    InputSystem();
    // A device reports into the state each frame (the window registers one).
    void AddDevice(std::function<void()> poll) { devices_.push_back(std::move(poll)); }
    void Play(InputScript script);
    bool scriptFinished() const;
    // Presses, waits, screenshots and dumps go through it; the caller keeps it alive.
    void SetScriptHandler(ScriptHandler* handler) { handler_ = handler; }
    // Set when a script line ended the run ("input script line N: ..."); the run then quits.
    const std::string& scriptFailure() const { return failure_; }

    void PollInput() override;

private:
    void Apply(const InputCommand& c);
    // Whether the script may go past a wait line now; false while it holds (or it failed).
    bool PassWait(const InputCommand& c, double now);
    void Fail(const InputCommand& c, const std::string& why);
    void BeginTap(Vector2 pixels);

    std::vector<std::function<void()>> devices_;
    std::optional<InputScript> script_;
    size_t next_ = 0;
    std::vector<KeyCode> releaseNextFrame_;
    std::vector<int> endTouchNextFrame_;
    int nextFingerId_ = 1000;  // taps and presses; the script's own fingers are 0 to 9
    ScriptHandler* handler_ = nullptr;
    double offset_ = 0.0;                 // script time = unscaled time - offset (waits add to it)
    std::optional<double> waitingSince_;  // the unscaled time the current wait line was reached
    std::string failure_;
};

}  // namespace engine

#pragma once
// Feeds Input once per frame: starts the frame's state, lets the devices report (the window's
// events, a replayed script), then advances the smoothed axes.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/System.h"
#include "engine/input/InputScript.h"

namespace engine {

class InputSystem : public System {
public:
    InputSystem();
    // A device reports into the state each frame (the window registers one).
    void AddDevice(std::function<void()> poll) { devices_.push_back(std::move(poll)); }
    void Play(InputScript script);
    bool scriptFinished() const;

    void PollInput() override;

private:
    void Apply(const InputCommand& c);

    std::vector<std::function<void()>> devices_;
    std::optional<InputScript> script_;
    size_t next_ = 0;
    std::vector<KeyCode> releaseNextFrame_;
    std::vector<int> endTouchNextFrame_;
    int nextFingerId_ = 100;
};

}  // namespace engine

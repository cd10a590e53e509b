#pragma once
// Recorded input: a text file, one command per line, "TIME COMMAND ARGS" with TIME in game
// seconds from the start; '#' starts a comment. Commands:
//   steer V | throttle V | brake 0|1 | handbrake 0|1   driver inputs, held until changed
//   key NAME (press, release next frame) | hold NAME | release NAME
//   tap X Y  (a touch at normalised screen coordinates, origin bottom-left) | quit
#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

struct InputCommand {
    enum class Kind { Steer, Throttle, Brake, Handbrake, Key, Hold, Release, Tap, Quit };
    double time = 0.0;
    Kind kind = Kind::Quit;
    float x = 0.0f, y = 0.0f;  // value, or tap position
    KeyCode key = KeyCode::None;
};

class InputScript {
public:
    // Parses the text; on a bad line returns nothing and sets `error` to one clear line.
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    const std::vector<InputCommand>& commands() const { return commands_; }

private:
    std::vector<InputCommand> commands_;  // sorted by time, stable
};

}  // namespace engine

#pragma once
// Recorded input: a text file, one command per line, "TIME COMMAND ARGS" with TIME in seconds of
// run time from the start; '#' starts a comment. Commands:
//   steer V | throttle V | brake 0|1 | handbrake 0|1   driver inputs, held until changed
//   key NAME (press, release next frame) | hold NAME | release NAME
//   tap X Y  (a touch at normalised screen coordinates, origin bottom-left) | quit
//   touch N X Y (finger 0-9 down at, or moved to, normalised X Y) | lift N
//   press PATH (a tap at the centre of the widget the object path names, down this frame and up
//     the next, through the hit test) | wait PATH [SECONDS] (later lines hold until PATH is
//     pressable, at most SECONDS, 60 by default; their times then run on from that moment)
//   screenshot FILE (the frame as PNG) | uitree FILE (the widgets as JSON)
//   suspend S (the application is paused for S seconds, 0 < S <= 1e9, and resumes)
//   clock +S | clock -S | clock =T (the device's clock is moved by S seconds or set to Unix time T)
// PATH and FILE are the rest of the line; a wait's last word is its limit when it is a number.
// Lines run in time order, but none that follows a wait line in the text runs before it.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

struct InputCommand {
    enum class Kind {
        Steer,
        Throttle,
        Brake,
        Handbrake,
        Key,
        Hold,
        Release,
        Tap,
        Quit,
        Touch,
        Lift,
        Press,
        Wait,
        Screenshot,
        UiTree,
        Suspend,
        ClockShift,
        ClockSet
    };
    static constexpr double kDefaultWaitSeconds = 60.0;
    static constexpr int kFingers = 10;

    double time = 0.0;
    Kind kind = Kind::Quit;
    float x = 0.0f, y = 0.0f;  // value, or tap and touch position
    KeyCode key = KeyCode::None;
    int finger = 0;       // touch, lift
    std::string text;     // press and wait: the object path; screenshot and uitree: the file
    double limit = 0.0;   // wait: seconds
    double amount = 0.0;  // suspend, clock: seconds or the Unix time
    int line = 0;         // in the script's text, for messages
};

class InputScript {
public:
    // Parses the text; on a bad line returns nothing and sets `error` to one clear line.
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    const std::vector<InputCommand>& commands() const { return commands_; }
    // The first command of that kind, or null.
    const InputCommand* FirstOf(InputCommand::Kind kind) const;

private:
    std::vector<InputCommand> commands_;  // sorted by time, stable; none moves across a wait line
};

}  // namespace engine

// libFuzzer target for input scripts. Any text must parse or fail with one line, never crash; a
// script that parses holds only finite times in order (between wait lines) and values in their
// ranges.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = engine::InputScript::Parse(text, error);
    if (!script) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    double last = 0.0;
    for (const engine::InputCommand& c : script->commands()) {
        // Times rise between wait lines; a wait comes after every line before it in the text, whatever
        // its time, and what follows it starts over.
        const bool wait = c.kind == engine::InputCommand::Kind::Wait;
        if (!std::isfinite(c.time) || (!wait && c.time < last)) std::abort();
        last = wait ? 0.0 : c.time;
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) std::abort();
        const bool unit = c.x >= -1.0f && c.x <= 1.0f;
        switch (c.kind) {
            case engine::InputCommand::Kind::Steer:
            case engine::InputCommand::Kind::Throttle:
                if (!unit) std::abort();
                break;
            case engine::InputCommand::Kind::Brake:
            case engine::InputCommand::Kind::Handbrake:
                if (c.x != 0.0f && c.x != 1.0f) std::abort();
                break;
            case engine::InputCommand::Kind::Tap:
                if (c.x < 0.0f || c.x > 1.0f || c.y < 0.0f || c.y > 1.0f) std::abort();
                break;
            case engine::InputCommand::Kind::Key:
            case engine::InputCommand::Kind::Hold:
            case engine::InputCommand::Kind::Release:
                if (c.key == engine::KeyCode::None) std::abort();
                break;
            case engine::InputCommand::Kind::Touch:
                if (c.x < 0.0f || c.x > 1.0f || c.y < 0.0f || c.y > 1.0f) std::abort();
                [[fallthrough]];
            case engine::InputCommand::Kind::Lift:
                if (c.finger < 0 || c.finger >= engine::InputCommand::kFingers) std::abort();
                break;
            case engine::InputCommand::Kind::Wait:
                if (!std::isfinite(c.limit) || c.limit <= 0.0) std::abort();
                [[fallthrough]];
            case engine::InputCommand::Kind::Press:
            case engine::InputCommand::Kind::Screenshot:
            case engine::InputCommand::Kind::UiTree:
                if (c.text.empty() || c.text.find('\n') != std::string::npos) std::abort();
                break;
            case engine::InputCommand::Kind::Quit:
                break;
        }
    }
    return 0;
}

#pragma once
// What an input script asks of the rest of the engine: where a press of an object path would land,
// pictures of the frame and dumps of the widgets. The UI provides it; without one, scripts that use
// those commands end the run.
#include <string>

#include "engine/math/Types.h"

namespace engine {

class ScriptHandler {
public:
    struct Target {
        enum class Status {
            Pressable,  // a tap at `at` would click it
            Refused,    // found, but a tap would not click: covered or not interactable
            Missing     // no active object, or several: the script cannot go on
        };
        Status status = Status::Missing;
        Vector2 at{0.0f, 0.0f};  // screen pixels, bottom-left
        std::string why;         // "covered by OTHER", "not interactable", "no active object", "matches A, B"
    };

    virtual ~ScriptHandler() = default;
    virtual Target Locate(const std::string& path) = 0;
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
    virtual bool WriteUiTree(const std::string& file, std::string& error) = 0;
};

}  // namespace engine

#pragma once
// The UI's side of input scripts: a press lands at the centre of the widget an object path names,
// through the same hit test as a finger, and clicks only when that hit test gives the widget's own
// button, toggle or other pointer target (interactable). Anything else is a refusal saying what took the hit.
// Screenshots go to the renderer, UI dumps to UITree.
#include <string>

#include "engine/input/ScriptHandler.h"

namespace engine {

class GameObject;

class UIScriptCommands : public ScriptHandler {
public:
    // Whether a tap at the object's centre would click its button now, and where that is.
    static Target Check(GameObject& object);

    Target Locate(const std::string& path) override;
    bool Screenshot(const std::string& file, std::string& error) override;
    bool WriteUiTree(const std::string& file, std::string& error) override;
};

}  // namespace engine

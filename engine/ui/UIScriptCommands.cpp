/*
 * Answers a script's questions about the UI: which object a path names, and whether a press on it
 * would reach its button. Locate resolves the path and hands a single match to Check, which tests
 * the button's state first and then raycasts at the object's centre. Failures come back as a
 * status with a readable reason. The screenshot and tree commands pass straight through to the
 * systems that write them.
 */
#include "engine/ui/UIScriptCommands.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITree.h"

namespace engine {

namespace {

// The button a press of the object means: its own, else the one its graphic belongs to.
Button* ButtonFor(GameObject& object) {
    if (Button* b = object.GetComponent<Button>(); b != nullptr && b->enabled()) return b;
    return UISystem::ButtonOf(object.GetComponent<Graphic>());
}

}  // namespace

ScriptHandler::Target UIScriptCommands::Check(GameObject& object) {
    Target t;
    t.status = Target::Status::Refused;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    Button* button = ButtonFor(object);
    if (rect == nullptr || button == nullptr || !object.activeInHierarchy() || !button->IsInteractable()) {
        t.why = "not interactable";
        return t;
    }
    Vector2 centre(0.0f, 0.0f);
    // A quarter of each of the four corners sums to their average, which is the centre even for a
    // turned rectangle.
    for (const Vector2& corner : rect->ScreenCorners()) centre += corner * 0.25f;
    t.at = centre;
    Graphic* hit = UISystem::Raycast(centre);
    // Buttons are compared, not objects, so hitting a label or icon that belongs to the same
    // button still counts.
    if (hit != nullptr && UISystem::ButtonOf(hit) == button) {
        t.status = Target::Status::Pressable;
        return t;
    }
    t.why = "covered by " + (hit != nullptr ? ObjectPath::Of(hit->gameObject()) : std::string("nothing"));
    return t;
}

ScriptHandler::Target UIScriptCommands::Locate(const std::string& path) {
    const std::vector<GameObject*> found = ObjectPath::Find(path);
    // Exactly one match is required. An ambiguous path is reported as Missing too, with the
    // matches listed so the script can be made more specific.
    if (found.size() == 1) return Check(*found.front());
    Target t;
    t.status = Target::Status::Missing;
    if (found.empty()) {
        t.why = "no active object";
    } else {
        t.why = "matches ";
        for (size_t i = 0; i < found.size(); ++i) t.why += (i ? ", " : "") + ObjectPath::Of(*found[i]);
    }
    return t;
}

bool UIScriptCommands::Screenshot(const std::string& file, std::string& error) {
    RenderSystem* render = RenderSystem::Current();
    if (render == nullptr) {
        error = "no renderer";
        return false;
    }
    return render->SaveScreenshot(file, &error);
}

bool UIScriptCommands::WriteUiTree(const std::string& file, std::string& error) {
    return UITree::Write(file, error);
}

}  // namespace engine

/*
 * Answers input scripts: finds the object a path names and decides whether a press at its centre
 * would reach it. Locate resolves the path and hands a single match to Check, which compares the
 * widget the object stands for with the one UISystem's hit test finds. Screenshots and tree dumps
 * are passed on, with failures reported through the error string.
 */
#include "engine/ui/UIScriptCommands.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITree.h"

namespace engine {

namespace {

// What a press of the object means: its own button or pointer target, else the one its graphic
// belongs to. Exactly one of the two is set, or neither.
struct Pressed {
    Button* button = nullptr;
    PointerTarget* target = nullptr;
};

// Enabled components on the object itself come first, a button before other pointer targets.
// Otherwise the search climbs from its graphic, and there a button at any height wins over a
// nearer target.
Pressed PressedBy(GameObject& object) {
    if (Button* b = object.GetComponent<Button>(); b != nullptr && b->enabled()) return {b, nullptr};
    for (PointerTarget* t : object.GetComponents<PointerTarget>())
        if (t->enabled()) return {nullptr, t};
    Graphic* graphic = object.GetComponent<Graphic>();
    if (Button* b = UISystem::ButtonOf(graphic)) return {b, nullptr};
    return {nullptr, UISystem::TargetOf(graphic)};
}

bool Interactable(const Pressed& p) {
    if (p.button != nullptr) return p.button->IsInteractable();
    // Toggles and sliders have an interactable flag of their own; other targets depend on their
    // canvas group alone. An empty Pressed is not interactable.
    if (auto* toggle = dynamic_cast<Toggle*>(p.target)) return toggle->IsInteractable();
    if (auto* slider = dynamic_cast<Slider*>(p.target)) return slider->IsInteractable();
    return p.target != nullptr && CanvasGroup::IsInteractable(p.target->gameObject());
}

}  // namespace

ScriptHandler::Target UIScriptCommands::Check(GameObject& object) {
    Target t;
    t.status = Target::Status::Refused;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    const Pressed pressed = PressedBy(object);
    if (rect == nullptr || !object.activeInHierarchy() || !Interactable(pressed)) {
        t.why = "not interactable";
        return t;
    }
    Vector2 centre(0.0f, 0.0f);
    // A quarter of each corner sums to their average, which is the centre even when the rectangle
    // is turned.
    for (const Vector2& corner : rect->ScreenCorners()) centre += corner * 0.25f;
    t.at = centre;
    Graphic* hit = UISystem::Raycast(centre);
    // Widgets are compared, not graphics, so hitting a label inside the button still counts as
    // reaching it.
    const bool reaches = pressed.button != nullptr ? UISystem::ButtonOf(hit) == pressed.button
                                                   : UISystem::TargetOf(hit) == pressed.target;
    if (hit != nullptr && reaches) {
        t.status = Target::Status::Pressable;
        return t;
    }
    t.why = "covered by " + (hit != nullptr ? ObjectPath::Of(hit->gameObject()) : std::string("nothing"));
    return t;
}

ScriptHandler::Target UIScriptCommands::Locate(const std::string& path) {
    const std::vector<GameObject*> found = ObjectPath::Find(path);
    // A press needs exactly one match. None or several both give Missing, and with several the
    // reason lists every path so the script can be made precise.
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

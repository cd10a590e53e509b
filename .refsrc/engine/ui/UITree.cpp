/*
 * Turns the live widget trees into one JSON document and writes it to disk. Dump finds the topmost
 * canvases, then walks down from each and appends one entry per widget to a single flat array,
 * parents before their children. Which keys an entry has depends on the components found on its
 * object. No state is kept between calls, and Write builds a new dump each time it runs.
 */
#include "engine/ui/UITree.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIScriptCommands.h"

namespace engine {

namespace {

// The switch has no default, so a state added to the enum without a case here would be reported as
// "normal" by the last line.
const char* StateName(Button::State s) {
    switch (s) {
        case Button::State::Normal:
            return "normal";
        case Button::State::Highlighted:
            return "highlighted";
        case Button::State::Pressed:
            return "pressed";
        case Button::State::Selected:
            return "selected";
        case Button::State::Disabled:
            return "disabled";
    }
    return "normal";
}

// Four decimals: enough for a test to compare, short enough to read.
double Short(float v) {
    // Rounding happens in double to keep float noise out of the text: 0.1f widened alone would
    // print as 0.10000000149011612, while here it comes out as 0.1.
    return std::round(static_cast<double>(v) * 1e4) / 1e4;
}

nlohmann::ordered_json ColorJson(const Color& c) {
    return {Short(c.r), Short(c.g), Short(c.b), Short(c.a)};
}

// Canvases at the top of their trees, in and out of the hierarchy, as they would draw: the enabled
// ones in drawing order, then the rest in scene order.
std::vector<Canvas*> TopCanvases() {
    std::vector<Canvas*> all;
    // A canvas nested below another is left out because Collect reaches it from the outer one;
    // listing it here too would dump its widgets twice.
    auto topOf = [](Canvas* c) {
        for (Transform* t = c->transform().parent(); t != nullptr; t = t->parent())
            if (t->gameObject().GetComponent<Canvas>() != nullptr) return false;
        return true;
    };
    for (Canvas* c : Canvas::allCanvases())
        if (topOf(c)) all.push_back(c);
    Engine* engine = Engine::TryCurrent();
    // With no engine there are no scenes to search, so the result is just what allCanvases gave.
    if (engine == nullptr) return all;
    std::vector<Scene*> scenes = engine->loadedScenes();
    scenes.push_back(&engine->persistentScene());
    std::vector<Canvas*> rest;
    // Stops at the first canvas on each branch, which keeps nested ones out as topOf does, and
    // skips those already in `all`. It is a std::function because the lambda has to call itself.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (Canvas* c = o.GetComponent<Canvas>(); c != nullptr) {
            if (std::find(all.begin(), all.end(), c) == all.end()) rest.push_back(c);
            return;
        }
        for (int i = 0; i < o.transform().childCount(); ++i) walk(o.transform().GetChild(i)->gameObject());
    };
    for (Scene* s : scenes)
        for (const auto& root : s->rootObjects()) walk(*root);
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

nlohmann::ordered_json Widget(GameObject& o) {
    nlohmann::ordered_json w;
    w["path"] = ObjectPath::Of(o);
    w["active"] = o.activeInHierarchy();
    // An object without a RectTransform reports the whole screen as its rectangle.
    Rect r(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (const RectTransform* rect = o.GetComponent<RectTransform>()) r = rect->ScreenRect();
    w["rect"] = {Short(r.x), Short(r.y), Short(r.width), Short(r.height)};
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (const auto& c : o.components()) names.push_back(c->TypeName());
    w["components"] = names;
    if (const Button* b = o.GetComponent<Button>()) {
        w["interactable"] = b->IsInteractable();
        // The activity test comes first, so Check is not called for an inactive object.
        w["pressable"] = o.activeInHierarchy() &&
                         UIScriptCommands::Check(o).status == ScriptHandler::Target::Status::Pressable;
        w["state"] = StateName(b->state());
    }
    if (const Toggle* t = o.GetComponent<Toggle>()) {
        w["interactable"] = t->IsInteractable();
        w["pressable"] = o.activeInHierarchy() &&
                         UIScriptCommands::Check(o).status == ScriptHandler::Target::Status::Pressable;
        w["isOn"] = t->isOn();
    }
    if (const Slider* s = o.GetComponent<Slider>()) {
        w["interactable"] = s->IsInteractable();
        w["value"] = Short(s->value());
    }
    // Sliders, scroll views and drop-downs share the "value" key; on an object with several of
    // them the later block overwrites the earlier one.
    if (const ScrollRect* s = o.GetComponent<ScrollRect>()) {
        const Vector2 p = s->normalizedPosition();
        w["value"] = {Short(p.x), Short(p.y)};
    }
    if (const Dropdown* d = o.GetComponent<Dropdown>()) {
        w["options"] = d->options;
        w["value"] = d->value();
    }
    if (const Text* t = o.GetComponent<Text>()) w["text"] = t->text;
    if (const Image* i = o.GetComponent<Image>()) w["fill"] = Short(i->fillAmount);
    if (const Graphic* g = o.GetComponent<Graphic>()) w["color"] = ColorJson(g->color);
    if (const CanvasGroup* g = o.GetComponent<CanvasGroup>()) w["alpha"] = Short(g->alpha);
    return w;
}

// An object with neither a RectTransform nor a Canvas gets no entry, but the walk goes on below
// it, so widgets under a plain grouping object still appear.
void Collect(GameObject& o, nlohmann::ordered_json& out) {
    if (o.GetComponent<RectTransform>() != nullptr || o.GetComponent<Canvas>() != nullptr)
        out.push_back(Widget(o));
    for (int i = 0; i < o.transform().childCount(); ++i)
        Collect(o.transform().GetChild(i)->gameObject(), out);
}

}  // namespace

nlohmann::ordered_json UITree::Dump() {
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const std::vector<Canvas*> canvases = TopCanvases();
    nlohmann::ordered_json j;
    const Engine* engine = Engine::TryCurrent();
    j["frame"] = engine ? engine->clock.frameCount : 0;
    j["time"] = engine ? engine->clock.unscaledTime : 0.0;
    j["timeScale"] = engine ? engine->clock.timeScale : 1.0f;
    j["screen"] = {Screen::width(), Screen::height()};
    // Only the first canvas decides the scale; with no canvas at all it is 1.
    j["scale"] = Short(canvases.empty() ? 1.0f : canvases.front()->ScaleFactor(screen));
    nlohmann::ordered_json widgets = nlohmann::ordered_json::array();
    for (Canvas* c : canvases) Collect(c->gameObject(), widgets);
    j["widgets"] = std::move(widgets);
    return j;
}

bool UITree::Write(const std::string& path, std::string& error) {
    // Cleared because a stream failure need not set errno: a value left by some earlier call would
    // otherwise be given as the reason. If it is still 0 after a failure, the generic text is
    // used.
    errno = 0;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f << Dump().dump(1) << '\n';
    // Flushing before the check brings out errors such as a full disk, which would otherwise
    // surface only when the destructor closes the file and be lost. A failed open leaves the
    // stream in its failed state, so the same check catches it.
    f.flush();
    if (!f) {
        error = errno != 0 ? std::strerror(errno) : "write failed";
        return false;
    }
    return true;
}

}  // namespace engine

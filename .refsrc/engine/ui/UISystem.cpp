/*
 * Routes mouse, touch and key input to widgets, then lays out and draws the canvases.
 * BeforeFixedSteps passes each pointer through Move, which hit-tests with Raycast and climbs from
 * the graphic found to the button, target or scroll view that owns it. Per-pointer state in
 * pointers_ links a press to its later drags and lift. Navigate handles keys and pads through a
 * single selection. DrawUI and Raycast share one drawing order, walked in opposite directions, so
 * the graphic seen on top is also hit first.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/NavigationScope.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// The active graphics below `object`, in drawing order: a parent before its children.
void Collect(GameObject& object, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) return;
    // Graphics without a RectTransform are left out here, because Raycast and DrawUI use that
    // component without checking for null.
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->enabled() && object.GetComponent<RectTransform>() != nullptr) out.push_back(g);
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i)->gameObject(), out);
}

std::vector<Graphic*> DrawOrder(Canvas& canvas) {
    std::vector<Graphic*> out;
    Collect(canvas.gameObject(), out);
    return out;
}

}  // namespace

UISystem* UISystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<UISystem>() : nullptr;
}

Graphic* UISystem::Raycast(const Vector2& screenPoint) {
    const std::vector<Canvas*> canvases = Canvas::allCanvases();
    // Backwards through canvases and graphics: what is drawn last lies on top and must be hit
    // first.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<Graphic*> graphics = DrawOrder(**c);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* graphic = *g;
            // A graphic that lets the point through is skipped, not treated as a miss, so the
            // search goes on to what lies beneath.
            if (!graphic->raycastTarget || !CanvasGroup::BlocksRaycasts(graphic->gameObject())) continue;
            if (!RectMask::Shows(graphic->gameObject(), screenPoint)) continue;
            const RectTransform* rect = graphic->gameObject().GetComponent<RectTransform>();
            if (rect->ContainsScreenPoint(screenPoint)) return graphic;
        }
    }
    return nullptr;
}

// Climbs from the graphic through its parents, so a label or icon finds the button around it. A
// disabled button is passed over and the climb continues.
Button* UISystem::ButtonOf(Graphic* graphic) {
    if (graphic == nullptr) return nullptr;
    for (Transform* t = &graphic->transform(); t != nullptr; t = t->parent())
        if (Button* b = t->gameObject().GetComponent<Button>(); b != nullptr && b->enabled()) return b;
    return nullptr;
}

PointerTarget* UISystem::TargetOf(Graphic* graphic) {
    if (graphic == nullptr) return nullptr;
    for (Transform* t = &graphic->transform(); t != nullptr; t = t->parent())
        for (PointerTarget* target : t->gameObject().GetComponents<PointerTarget>())
            if (target->enabled()) return target;
    return nullptr;
}

ScrollRect* UISystem::ScrollOf(Graphic* graphic) {
    if (graphic == nullptr) return nullptr;
    for (Transform* t = &graphic->transform(); t != nullptr; t = t->parent())
        if (ScrollRect* s = t->gameObject().GetComponent<ScrollRect>(); s != nullptr && s->enabled())
            return s;
    return nullptr;
}

// Ends the press without a click once a scroll view has taken the pointer. p.scroll is left alone,
// so the scroll view keeps receiving the drag. Each reference is cleared before its widget is
// called, so the pointer no longer holds it during the callback.
void UISystem::Cancel(Pointer& p, int id) {
    if (Button* pressed = p.pressed.get(); pressed != nullptr) {
        p.pressed = nullptr;
        pressed->PointerUp(false);
    }
    if (PointerTarget* target = p.target.get(); target != nullptr) {
        p.target = nullptr;
        target->OnPointerCancel(id);
    }
}

bool UISystem::IsPointerOverGameObject(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.over;
}

// Runs one pointer through hover, then press or drag, then lift. The order matters: the lift is
// compared with the button found at this position, and a scroll view may cancel the press before
// the target hears of the drag.
void UISystem::Move(int id, const Vector2& position, bool down, bool up) {
    Pointer& p = pointers_[id];
    Graphic* over = Raycast(position);
    p.over = over;
    Button* button = ButtonOf(over);
    // Exit goes to the old button before enter goes to the new one; either may be null when the
    // pointer crosses empty space.
    if (button != p.hovered.get()) {
        if (p.hovered) p.hovered->PointerExit();
        p.hovered = button;
        if (button) button->PointerEnter();
    }
    if (down && button != nullptr && button->IsInteractable()) {
        p.pressed = button;
        button->PointerDown();
    }
    // The button, target and scroll view are looked up separately, so one press can start on
    // several of them. Which one keeps it is settled by later movement.
    if (down) {
        PointerTarget* target = TargetOf(over);
        if (target != nullptr && CanvasGroup::IsInteractable(target->gameObject())) {
            p.target = target;
            target->OnPointerDown(id, position);
        }
        ScrollRect* scroll = ScrollOf(over);
        if (scroll != nullptr && CanvasGroup::IsInteractable(scroll->gameObject())) {
            p.scroll = scroll;
            scroll->PointerDown(id, position);
        }
    } else {
        // The scroll view is asked first. Once it takes the pointer, Cancel clears p.target, so
        // the next line sends no drag. Later calls find nothing left to cancel.
        if (p.scroll && p.scroll->PointerDrag(id, position)) Cancel(p, id);
        // On the lifting call the position reaches the target through OnPointerUp instead.
        if (p.target && !up) p.target->OnPointerDrag(id, position);
    }
    if (up) {
        if (ScrollRect* scroll = p.scroll.get(); scroll != nullptr) {
            p.scroll = nullptr;
            scroll->PointerUp(id);
        }
        // True, meaning a click, only when the pointer lifts over the button it went down on.
        if (p.pressed) p.pressed->PointerUp(p.pressed.get() == button);
        p.pressed = nullptr;
        if (PointerTarget* target = p.target.get(); target != nullptr) {
            p.target = nullptr;
            target->OnPointerUp(id, position);
        }
    }
}

namespace {

Vector2 CentreOf(const Component& c) {
    Vector2 centre(0.0f, 0.0f);
    if (const RectTransform* rect = c.gameObject().GetComponent<RectTransform>())
        for (const Vector2& corner : rect->ScreenCorners()) centre += corner * 0.25f;
    return centre;
}

}  // namespace

// Accepts null to clear the selection. The old button is unmarked before the new one is marked;
// other kinds of component can be selected but get no call here.
void UISystem::Select(Component* selectable) {
    if (auto* previous = dynamic_cast<Button*>(selected_.get())) previous->SetSelected(false);
    selected_ = selectable;
    if (auto* button = dynamic_cast<Button*>(selectable)) button->SetSelected(true);
}

void UISystem::Navigate() {
    const NavigationScope* scope = NavigationScope::Current();
    if (scope == nullptr) {
        // With no scope to navigate, a leftover selection is dropped so no button stays marked.
        if (selected_) Select(nullptr);
        return;
    }
    const InputState& in = Input::state();
    auto down = [&](KeyCode key, PadButton pad) { return in.KeyDown(key) || in.PadButtonDown(pad); };
    Vector2 direction(0.0f, 0.0f);
    // Later tests overwrite earlier ones, so up and right pressed together move right.
    if (down(KeyCode::UpArrow, PadButton::DpadUp)) direction = {0.0f, 1.0f};
    if (down(KeyCode::DownArrow, PadButton::DpadDown)) direction = {0.0f, -1.0f};
    if (down(KeyCode::LeftArrow, PadButton::DpadLeft)) direction = {-1.0f, 0.0f};
    if (down(KeyCode::RightArrow, PadButton::DpadRight)) direction = {1.0f, 0.0f};
    const bool press = in.KeyDown(KeyCode::Return) || in.PadButtonDown(PadButton::South);
    const std::vector<Component*> items = scope->Selectables();
    Component* current = selected_.get();
    // A selection that is no longer among the scope's items is dropped before anything can act on
    // it.
    if (current == nullptr || std::find(items.begin(), items.end(), current) == items.end()) {
        if (current != nullptr) Select(nullptr);
        if ((direction.x == 0.0f && direction.y == 0.0f && !press) || items.empty()) return;
        // The first key only selects.
        Component* first = scope->firstSelected.get();
        Select(first != nullptr && std::find(items.begin(), items.end(), first) != items.end()
                   ? first
                   : items.front());
        return;
    }
    if (direction.x != 0.0f || direction.y != 0.0f) {
        // The nearest that way, a sideways offset counting double.
        const Vector2 from = CentreOf(*current);
        Component* best = nullptr;
        float bestScore = 0.0f;
        for (Component* c : items) {
            if (c == current) continue;
            const Vector2 d = CentreOf(*c) - from;
            const float along = d.x * direction.x + d.y * direction.y;
            // Items behind, level with or at most a pixel ahead of the current one are not
            // candidates.
            if (along <= 1.0f) continue;
            const float aside = std::fabs(d.x * direction.y - d.y * direction.x);
            // One item 100 pixels ahead and 30 aside scores 100 + 60 = 160, so it loses to another
            // straight ahead at 150.
            const float score = along + 2.0f * aside;
            if (best == nullptr || score < bestScore) {
                best = c;
                bestScore = score;
            }
        }
        if (best != nullptr) Select(best);
    }
    if (press) {
        // Reads selected_ again, so an arrow and a press arriving together act on the newly
        // selected item. Components other than buttons and toggles ignore the press.
        if (auto* button = dynamic_cast<Button*>(selected_.get())) button->Press();
        if (auto* toggle = dynamic_cast<Toggle*>(selected_.get()); toggle && toggle->IsInteractable())
            toggle->SetIsOn(!toggle->isOn());
    }
}

void UISystem::BeforeFixedSteps() {
    // The mouse: hovering always, presses with the left button.
    Move(kMousePointer, Input::mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
    std::vector<int> lifted;
    for (const Touch& t : Input::state().touches()) {
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        Move(t.fingerId, t.position, t.phase == TouchPhase::Began, ended);
        if (ended) lifted.push_back(t.fingerId);
    }
    for (int id : lifted) {
        // A lifted finger no longer hovers anything.
        Pointer& p = pointers_[id];
        // Exit is sent before the entry is erased, since the entry holds the only record of the
        // hovered button. Afterwards IsPointerOverGameObject answers false for this finger. The
        // mouse keeps its entry because it goes on hovering without a press.
        if (p.hovered) p.hovered->PointerExit();
        pointers_.erase(id);
    }
    Navigate();
}

void UISystem::Layout(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    const Transform& t = object.transform();
    // Recursing first settles the deepest objects before their parents, so sizes pass upwards in
    // one walk.
    for (int i = 0; i < t.childCount(); ++i) Layout(t.GetChild(i)->gameObject());
    // The children are sized: fit this object to them, then place them in it.
    if (const ContentSizeFitter* fitter = object.GetComponent<ContentSizeFitter>();
        fitter && fitter->enabled())
        fitter->Fit();
    if (const LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->enabled())
        group->Layout();
}

void UISystem::DrawUI() {
    // Every canvas is laid out before any is drawn, and also when there is no renderer.
    for (Canvas* c : Canvas::allCanvases()) Layout(c->gameObject());
    RenderSystem* render = RenderSystem::Current();
    // Headless nobody sees the lists: the layout above is all that hit tests and scripts read.
    if (render == nullptr || render->headless()) return;
    const std::vector<Canvas*> canvases = Canvas::allCanvases();
    if (canvases.empty()) return;
    Canvas2D& canvas = render->Canvas();
    for (Canvas* c : canvases)
        for (Graphic* g : DrawOrder(*c)) {
            const float alpha = CanvasGroup::EffectiveAlpha(g->gameObject());
            if (alpha <= 0.0f) continue;
            const std::optional<Rect> clip = RectMask::ClipOf(g->gameObject());
            // An empty clip hides the graphic entirely, so it is skipped before anything is
            // pushed.
            if (clip && (clip->width <= 0.0f || clip->height <= 0.0f)) continue;
            if (clip) canvas.PushClipRect(*clip);
            g->Draw(canvas, g->gameObject().GetComponent<RectTransform>()->ComputeLayout(), alpha);
            // Must match the push above, or the clip would carry over to the graphics drawn next.
            if (clip) canvas.PopClipRect();
        }
}

}  // namespace engine

#pragma once
// The UI pass. Before the frame's fixed steps (input has been read) every pointer is hit-tested
// on the widget trees: the mouse (pointer kMousePointer) and each finger by its id. At DrawUI the
// content-size fitters and layout groups size and place their children (innermost first), then
// every enabled canvas, in sort order, draws its active graphics in hierarchy order through the frame's
// 2D layer; headless the layer's lists are dropped with the frame, so both runs do the same work.
//
// Hit test: canvases from the top one down, in each the graphics from the last drawn back; the
// first graphic that is a raycast target, active, under no canvas group that lets pointers
// through, not clipped there by a RectMask above it, and contains the point is hit. The button
// it belongs to (its own object's or the nearest above it) takes the press if it is interactable;
// either way nothing beneath is hit. A PointerTarget (its own object's or the nearest above it)
// takes the pointer the same way, and keeps it until that pointer lifts, wherever it lifts. A
// ScrollRect (the nearest above) hears the pointer too, and once it drags, the button's press and
// the target's are cancelled. Then the keys and the pad navigate the open window (see
// NavigationScope).
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/math/Types.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Graphic;
class PointerTarget;
class ScrollRect;

class UISystem : public System {
public:
    static constexpr int kMousePointer = -1;

    void BeforeFixedSteps() override;
    void DrawUI() override;

    // The topmost graphic at a screen point, or null.
    static Graphic* Raycast(const Vector2& screenPoint);
    // The button a hit graphic belongs to, or null.
    static Button* ButtonOf(Graphic* graphic);
    // The pointer target a hit graphic belongs to, or null.
    static PointerTarget* TargetOf(Graphic* graphic);
    // The scroll view a hit graphic lies in (or is), or null.
    static ScrollRect* ScrollOf(Graphic* graphic);
    // Whether the pointer was over a widget at the last hit test (the camera's rotator asks).
    bool IsPointerOverGameObject(int pointerId) const;
    // The button or toggle the keyboard and pad have selected in the open window, or null.
    Component* selected() const { return selected_.get(); }

    // The UI system of the current engine, or null.
    static UISystem* Current();

private:
    struct Pointer {
        Ref<Graphic> over;
        Ref<Button> hovered;
        Ref<Button> pressed;
        Ref<PointerTarget> target;
        Ref<ScrollRect> scroll;
    };
    // The scroll view took the pointer: the press it began on anything else is cancelled.
    static void Cancel(Pointer& p, int id);
    // Fits and lays out the tree below `object`, the innermost first.
    static void Layout(GameObject& object);
    void Move(int id, const Vector2& position, bool down, bool up);

    // Arrows and d-pad move the selection in the current NavigationScope; Enter or A presses.
    void Navigate();
    void Select(Component* selectable);

    std::map<int, Pointer> pointers_;
    Ref<Component> selected_;
};

}  // namespace engine

#pragma once
// A pressable widget. The UI system hit-tests every pointer (the mouse and each finger): a pointer
// that goes down on the button presses it, and letting go over the same button clicks it (the
// onClick list runs); letting go anywhere else only releases it. A button that is not interactable,
// itself or through a canvas group above it, takes no press but still covers what lies beneath.
// Its target graphic is tinted by the state colour, faded over `fadeDuration` in real time.
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {

class Graphic;

class Button : public Component {
    ENGINE_COMPONENT(Button)
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    struct Colors {
        Color normal = Color::White();
        Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
        Color selected{0.96f, 0.96f, 0.96f, 1.0f};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
        float fadeDuration = 0.1f;  // seconds, real time
    };

    bool interactable = true;
    Colors colors;
    Ref<Graphic> targetGraphic;  // null: the graphic on the button's own object
    CallbackList<> onClick;

    // Interactable itself and through every canvas group above it.
    bool IsInteractable() const;
    State state() const;
    bool selected() const { return selected_; }
    void SetSelected(bool selected) { selected_ = selected; }

    // From the UI system.
    void PointerEnter() { hovered_ = true; }
    void PointerExit() { hovered_ = false; }
    void PointerDown() { ++pressers_; }
    // `click`: the pointer came up over this button.
    void PointerUp(bool click);
    // Clicks as a tap would (keyboard and pad navigation, scripted presses).
    void Press();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    Color Target() const;

    bool hovered_ = false;
    bool selected_ = false;
    int pressers_ = 0;
    Color from_ = Color::White(), shown_ = Color::White(), to_ = Color::White();
    float fade_ = 1.0f;  // 0 to 1 through the fade
};

}  // namespace engine

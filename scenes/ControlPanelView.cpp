/*
 * Draws each CustomButton under its object once a frame on the renderer's 2D canvas: the wheel's
 * button as a circle with a spoke, the others as named boxes. It reads the state of the buttons
 * and the wheel and changes none of it.
 */
#include "scenes/ControlPanelView.h"

#include <cmath>

#include "car/input/CustomButton.h"
#include "car/input/SteerWheelControlUI.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace kestova::scenes {

void ControlPanelView::LateUpdate() {
    engine::RenderSystem* render = engine::RenderSystem::Current();
    if (render == nullptr || render->headless()) return;
    engine::Canvas2D& canvas = render->Canvas();
    const engine::Color idle{0.08f, 0.09f, 0.11f, 0.45f};
    const engine::Color held{0.95f, 0.70f, 0.15f, 0.70f};
    const engine::Color edge{1.0f, 1.0f, 1.0f, 0.65f};
    for (CustomButton* button : gameObject().GetComponentsInChildren<CustomButton>()) {
        const engine::Rect& r = button->ScreenRect();
        if (Wheel && button == Wheel->SteerWheelButton.get()) {
            const engine::Vector2 c = r.Center();
            // Half the shorter side, so the circle fits inside a rectangle that is not square.
            const float radius = std::min(r.width, r.height) * 0.5f;
            canvas.FillCircle(c, radius, button->ButtonIsPressed() ? held : idle);
            canvas.StrokeCircle(c, radius, edge, 3.0f);
            // The wheel's top spoke, turned counter-clockwise by the wheel's angle.
            const float a = (90.0f + Wheel->CurrentSteerAngle) * 3.14159265f / 180.0f;
            // At angle 0 the spoke points up, (0, 1); at 90 the sum is 180 degrees and it points
            // left, (-1, 0).
            canvas.Line(c, c + engine::Vector2(std::cos(a), std::sin(a)) * radius, edge, 6.0f);
            canvas.FillCircle(c, radius * 0.18f, edge);
            continue;
        }
        canvas.FillRect(r, button->ButtonIsPressed() ? held : idle, 12.0f);
        canvas.StrokeRect(r, edge, 2.0f, 12.0f);
        canvas.TextInRect(r, button->gameObject().name(), 22.0f, edge);
    }
}

}  // namespace kestova::scenes

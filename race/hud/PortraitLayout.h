#pragma once
// A race canvas in a portrait window: fitted to 960 reference units across instead of 1280, so
// that its texts stay readable (22 units are 16.5 pixels on a 720-pixel-wide screen, not 12),
// with the pieces that would then meet the panels in the top corners moved by their portrait
// offsets. A landscape window keeps the canvas' own reference. Follows the window as it turns.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {
class CanvasScaler;
class RectTransform;
}  // namespace engine

class PortraitLayout : public engine::Component {
    ENGINE_COMPONENT(PortraitLayout)
public:
    static constexpr float kPortraitReferenceWidth = 960.0f;

    struct Move {
        engine::Ref<engine::RectTransform> rect;
        engine::Vector2 landscape;  // its anchored position in a landscape window
        engine::Vector2 offset;     // added in a portrait one
    };

    engine::Ref<engine::CanvasScaler> scaler;
    engine::Vector2 landscapeReference{1280.0f, 720.0f};
    std::vector<Move> moves;

    // On the canvas root beside its scaler, whose reference it takes as the landscape one.
    static PortraitLayout& Attach(engine::CanvasScaler& scaler);
    // `rect` moves by `offset` in a portrait window, from where it stands now.
    void Add(engine::RectTransform& rect, engine::Vector2 offset);

    static bool ScreenIsPortrait();

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply(bool portrait);
    int applied_ = -1;  // 1 portrait, 0 landscape, -1 not yet
};

#pragma once
// A full-screen blur over what its camera drew, for menus seen behind other screens. Cheap by
// design: the frame is copied once, blurred at half resolution by `iterations` four-tap passes
// whose reach grows with `spread`, and drawn back darkened by `dimming`. At quality levels below
// minQualityForBlur no blur is run: the picture is only dimmed, by dimming × min(spread, 1), so the
// menu still reads as "behind" at a fraction of the cost.
//
// Nothing happens while spread is 0 or the component is disabled, and nothing at all headless.
#include "engine/core/Component.h"

namespace engine {

struct BlurPass {
    int iterations = 0;  // 0: dim only
    float spread = 0.0f;
    float dim = 0.0f;  // 0..1 darkening of the result
};

class BlurEffect : public Component {
    ENGINE_COMPONENT(BlurEffect)
public:
    int iterations = 3;
    float spread = 1.0f;  // half-resolution texels per pass step
    float dimming = 0.25f;
    int minQualityForBlur = 2;

    // What the renderer should do for this effect now; false when nothing.
    bool Pass(BlurPass& out) const;
};

}  // namespace engine

#pragma once
// A graphic that draws nothing and only takes hits: the touch area of a widget drawn some other
// way, or larger than what it draws.
#include "engine/ui/Graphic.h"

namespace engine {

class HitArea : public Graphic {
    ENGINE_COMPONENT(HitArea)
public:
    void Draw(Canvas2D&, const RectTransform::Layout&, float) const override {}
};

}  // namespace engine

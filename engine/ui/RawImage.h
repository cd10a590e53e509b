#pragma once
// A picture over the widget's rectangle: a texture (a track's thumbnail, an icon painted in code)
// multiplied by the graphic's colour, so a white colour shows it as it is and black makes a
// silhouette of it. Turned widgets draw turned. Without a texture it draws nothing.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture2D;

class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage)
public:
    std::shared_ptr<Texture2D> texture;

    void Draw(Canvas2D& canvas, const RectTransform::Layout& layout, float alpha) const override;
};

}  // namespace engine

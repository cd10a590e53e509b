#pragma once
// A tab: On() paints the active pair of background and text colours, Off() the inactive pair.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Orrindale::Kestova {

class TabButton : public engine::Component {
    ENGINE_COMPONENT(TabButton)
public:
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Text> Text;
    engine::Color ActiveBackground = engine::Color::White();
    engine::Color ActiveText{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color InactiveBackground{0.0f, 0.0f, 0.0f, 0.5f};
    engine::Color InactiveText = engine::Color::White();

    void On();
    void Off();
};

}  // namespace Orrindale::Kestova

#pragma once
// The showroom's camera: it holds each of a few poses for `Period` seconds of game time, in turn,
// so a screenshot taken after N seconds shows a chosen view (with the default period of 2 s:
// before 2 s the first, before 4 s the second, and so on, wrapping round). It can also fit a
// car's wings one after another, one per view.
#include <vector>

#include "car/visual/CarVisual.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace kestova::scenes {

class ShowroomCamera : public engine::Component {
    ENGINE_COMPONENT(ShowroomCamera)
public:
    struct View {
        engine::Vector3 Position;
        engine::Vector3 Target;
    };
    std::vector<View> Views;
    float Period = 2.0f;
    // When set, views from FirstWingView on show that car with its wings in turn (none before).
    engine::Ref<CarVisual> Look;
    int FirstWingView = 0;

    int ViewAt(float time) const;
    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();
};

}  // namespace kestova::scenes

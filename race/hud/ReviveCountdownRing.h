#pragma once
// The revive offer's countdown ring: while the countdown runs, the ring holds the share of its
// time that is left (a sweep from the top), full again when the offer is not counting.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}
class RevivePopup;

class ReviveCountdownRing : public engine::Component {
    ENGINE_COMPONENT(ReviveCountdownRing)
public:
    engine::Ref<RevivePopup> popup;
    engine::Ref<engine::Image> ring;

    void Update() override;

private:
    float full_ = 0.0f;  // the longest time left seen in this countdown
};

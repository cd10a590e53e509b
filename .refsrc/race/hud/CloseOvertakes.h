#pragma once
// The close-overtake notice: a short pop over the drift score each time the player brushes past a
// traffic car. Its animator's default state plays the pop once and switches the notice off at the
// end (the "Disable" event), so showing an inactive notice is activating it (activation restarts
// the animator), and showing it while it plays starts the pop again through the "Show" trigger.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace UI {

class CloseOvertakes : public engine::Component {
    ENGINE_COMPONENT(CloseOvertakes)
public:
    static constexpr const char* ShowId = "Show";
    engine::Ref<engine::Animator> animator;  // on the same object

    void Show();
    void Disable();

    void Awake() override;
    void OnEnable() override;

private:
    static const bool events_;
};

}  // namespace UI

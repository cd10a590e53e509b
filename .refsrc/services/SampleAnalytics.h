#pragma once
// The analytics development scene's component: runs the service's dependency check itself, logs
// the outcome and switches collection to match; its two buttons, usable while ready, send the
// screen views "Intro" and "MainMenu" straight to the service.
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Orrindale::Kestova::Sample {

class Analytics : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(Analytics)
public:
    engine::Ref<engine::Button> LogIntroButton;
    engine::Ref<engine::Button> LogMenuButton;
    bool IsReady = false;

    void Start() override;
    void Update() override;
    void LogIntro();
    void LogMenu();

private:
    void LogScreen(const char* name);
};

}  // namespace Orrindale::Kestova::Sample

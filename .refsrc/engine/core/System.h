#pragma once
// A subsystem plugged into the engine's frame (physics, rendering, audio, UI, input devices,
// platform queues). The engine calls each stage on every system in the order they were added.
//
// Frame: PollInput -> BeforeFixedSteps -> per fixed step { FixedUpdate of components,
// FixedSimulate, FixedDeliver, routines waiting for the fixed step } -> AfterFixedSteps -> Update
// -> routines -> LateUpdate -> Animate -> DrawUI -> Render -> MixAudio -> deferred destroys ->
// EndFrame -> pending scene loads.
namespace engine {

class Scene;

class System {
public:
    virtual ~System() = default;
    virtual void PollInput() {}
    // Every frame, whether or not a fixed step follows.
    virtual void BeforeFixedSteps() {}
    virtual void FixedSimulate(float /*fixedDeltaTime*/) {}
    virtual void FixedDeliver() {}
    // After the frame's fixed steps; `alpha` is how far the frame's time has gone past the last
    // fixed step, in fixed steps (0 … 1).
    virtual void AfterFixedSteps(float /*alpha*/) {}
    virtual void Animate(float /*deltaTime*/) {}
    virtual void DrawUI() {}
    virtual void Render() {}
    virtual void MixAudio(float /*unscaledDeltaTime*/) {}
    virtual void EndFrame() {}
    // The application is paused (true) and resumed (false); see Engine::Suspend.
    virtual void ApplicationPause(bool /*paused*/) {}
    // The window gained (true) or lost (false) the focus; see Engine::SetApplicationFocus.
    virtual void ApplicationFocus(bool /*focused*/) {}
    // Before a scene's objects are destroyed on unload.
    virtual void SceneUnloading(Scene&) {}
};

}  // namespace engine

#pragma once
// Progress of work spread over frames (scene loading). progress runs 0..1; a scene load holds at
// 0.9 while allowSceneActivation is false, and isDone turns true once the scene is active.
#include <functional>

namespace engine {

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    // Runs once, when the operation completes.
    std::function<void(AsyncOperation&)> completed;

    // For the engine's side.
    void SetProgress(float p) { progress_ = p; }
    void Complete() {
        progress_ = 1.0f;
        done_ = true;
        if (completed) completed(*this);
    }

private:
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowSceneActivation_ = true;
};

}  // namespace engine

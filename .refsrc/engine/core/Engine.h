#pragma once
// The engine: the loaded scenes and their objects, the clock, the frame loop, routines and the
// plugged-in systems. One Engine exists at a time; the static facades (Time, SceneManager,
// GameObject::Create ...) talk to the current one. Tests make their own, headless. An engine made
// while another lives is current until it goes; then the earlier one is current again.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/ScreenOverlay.h"
#include "engine/core/Services.h"
#include "engine/core/System.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

struct EngineConfig {
    bool headless = true;
    // Headless frames advance this much simulated time each, as fast as the machine goes.
    float simulatedFrameDelta = 1.0f / 60.0f;
    // Frames a background scene load takes before it reports loaded (0.9).
    int asyncLoadFrames = 3;
};

struct RoutineState;

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    const EngineConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }

    // ---- Frames ----
    // One frame. With no argument the clock decides the delta (real in a window, fixed headless).
    void Step();
    void Step(float unscaledDelta);
    void StepFrames(int frames);
    void StepSeconds(float gameSeconds);  // frames until that much run time has passed
    // The application is paused for `seconds` (0 < seconds <= 1e9) and resumes: components and
    // systems hear OnApplicationPause(true) then (false); the wall clock, the unscaled and real
    // clocks move on by the time away, and the next frame's unscaled delta carries it. Scaled time,
    // fixed steps and run time do not move. False (and nothing happens) for another amount.
    static constexpr double kMaxSuspendSeconds = 1e9;
    bool Suspend(double seconds);
    // Ends the run after this frame with `exitCode` as the process's status. A later request
    // keeps the first non-zero code: an error that quits is not turned into a normal exit.
    void RequestQuit(int exitCode = 0);

    // ---- Overlays ----
    // A platform overlay takes the screen: the application pauses at once (components hear
    // OnApplicationPause(true), systems ApplicationPause(true)) and the frames that follow are
    // suspended: input is read, the UI hit-tested and drawn and the scene rendered, and the overlay
    // hears OverlayFrame, but there are no fixed steps, updates, routines, animators, audio mixing,
    // destroys or scene loads. Scaled, unscaled, fixed and real time stand still; run time and the
    // frame count go on (scripts, --frames and --seconds count the process's frames). The first
    // frame after HideOverlay resumes the application (OnApplicationPause(false)) before its input
    // and runs as usual. False (and nothing happens) while another overlay is shown.
    bool ShowOverlay(ScreenOverlay& overlay);
    // Does nothing unless `overlay` is the one shown.
    void HideOverlay(const ScreenOverlay& overlay);
    ScreenOverlay* overlay() const { return overlay_; }
    bool framesSuspended() const { return overlay_ != nullptr; }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    // The window gained (true) or lost (false) the keyboard focus: components hear
    // OnApplicationFocus and systems ApplicationFocus, once per change.
    void SetApplicationFocus(bool focused);
    bool applicationFocused() const { return focused_; }

    // ---- Systems ----
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        systems_.push_back(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // ---- Services ----
    // What the game's parts offer each other at run time, by type (see Services.h).
    ::engine::Services& Services() { return services_; }
    const ::engine::Services& Services() const { return services_; }

    // ---- Scenes ----
    using SceneBuilder = std::function<void(Scene&)>;
    // Build index = registration order.
    void RegisterScene(const std::string& name, SceneBuilder build);
    bool HasScene(const std::string& name) const;
    int sceneCountInBuildSettings() const { return static_cast<int>(registry_.size()); }
    std::string SceneNameByBuildIndex(int index) const;
    // Inside a frame the load happens at the end of it; outside a frame, at once.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadScene(Scene& scene);
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
    std::vector<Scene*> loadedScenes() const;  // in load order, without the persistent scene
    Scene& persistentScene() { return *persistent_; }
    Scene* FindScene(const std::string& name) const;
    // Called after a scene is built and its objects woke up.
    std::vector<std::function<void(Scene&, LoadSceneMode)>> sceneLoaded;

    // ---- Objects ----
    // Active objects of the loaded and persistent scenes, depth first, in a stable order.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        ForEachFindable([&out](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        ForEachFindable([&found](Component& c) {
            found = dynamic_cast<T*>(&c);
            return found == nullptr;
        });
        return found;
    }
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;

    // A template lives outside every scene: never updated, never found, kept across loads.
    // Its components wake up only in clones.
    GameObject& CreateTemplate(const std::string& name);
    // Clones an object with its hierarchy and components. References inside the clone that
    // pointed into the original now point at the matching copies. The pose is set before any
    // Awake; an inactive original gives an inactive clone.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);

    // ---- Internals used by GameObject / Component / Routine ----
    GameObject& NewObject(std::string name, Transform* parent);
    void Register(Component& component);
    void WakeComponent(Component& c);  // Awake, then OnEnable when enabled
    Scene* templateScene() const { return templates_.get(); }
    void OnActivated(GameObject& object);    // object became active in hierarchy
    void OnDeactivated(GameObject& object);  // object stopped being active in hierarchy
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void MarkForDestroy(GameObject& object, float delay);
    void MarkForDestroy(Component& component, float delay);
    void MakePersistent(GameObject& object);
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    std::shared_ptr<RoutineState> AdoptRoutine(Component* owner, Routine::Handle handle);
    void StopRoutine(const std::shared_ptr<RoutineState>& state);
    void StopRoutinesOf(const Component& owner);
    void SortOrderDirty() { orderDirty_ = true; }
    bool inFrame() const { return inFrame_; }
    bool buildingScene() const { return buildingScene_ > 0; }

    // Clock, read by Time.
    struct Clock {
        float deltaTime = 0.0f, unscaledDeltaTime = 0.0f, fixedDeltaTime = 0.02f,
              maximumDeltaTime = 1.0f / 3.0f;
        double time = 0.0, unscaledTime = 0.0, fixedTime = 0.0, realtime = 0.0;
        // The frames' own deltas, without time spent suspended: what scripts, --frames and
        // --seconds count and the wall clock runs on.
        double runTime = 0.0;
        float runDeltaTime = 0.0f;  // this frame's part of runTime
        float timeScale = 1.0f;
        std::int64_t frameCount = 0, fixedStepCount = 0;
        bool inFixedStep = false;
    } clock;

private:
    struct SceneEntry {
        std::string name;
        SceneBuilder build;
    };
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;  // null for a plain load
        int framesLeft = 0;
    };
    struct PendingDestroy {
        RefBase target;
        double at;
    };

    static std::unique_ptr<GameObject> CloneTree(const GameObject& original,
                                                 std::unordered_map<Object*, Object*>& map);
    void ForEachFindable(const std::function<bool(Component&)>& visit) const;
    // Every started, enabled component of an active object, over a copy of the run order, so a
    // hook may add, remove or suspend while the others are told.
    void NotifyLive(const std::function<void(Component&)>& hook);
    // By value: the name may belong to an object that the load destroys.
    void DoLoadScene(std::string name, LoadSceneMode mode);
    void RunStarts();
    void RunFixedStep();
    void SuspendedFrame(float runDelta);
    void NotifyApplicationPause(bool paused);
    template <class Hook>
    void RunPass(std::uint8_t hookBit, Hook hook);
    std::vector<Component*>& HookList(std::uint8_t hookBit);
    void ResumeRoutines(bool fixedStepPass);
    void Resume(RoutineState& state);
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void ProcessSceneLoads();
    void SortComponents();
    void CompactComponents();

    EngineConfig config_;
    ::engine::Services services_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<SceneEntry> registry_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    Scene* activeScene_ = nullptr;
    std::vector<PendingLoad> pendingLoads_;

    std::vector<Component*> components_;  // every registered component, run order
    // Per hook, the components of components_ (same order) whose class may override it; rebuilt
    // when components come or go, the order changes, or a pass learns that a class does not.
    std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
    bool hookListsDirty_ = true;
    std::vector<Component*> pass_;  // snapshot reused by each pass
    std::vector<Component*> pendingStart_;
    std::uint64_t nextSequence_ = 1;
    bool orderDirty_ = false;
    bool compactNeeded_ = false;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<GameObject*> destroyQueueObjects_;
    std::vector<Component*> destroyQueueComponents_;

    int buildingScene_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    bool focused_ = true;
    double lastRealClock_ = -1.0;
    double suspendedSeconds_ = 0.0;  // time away not yet in a frame's unscaled delta
    ScreenOverlay* overlay_ = nullptr;
    bool resumeAfterOverlay_ = false;  // the overlay went: the next frame resumes the application
};

// The current engine's service for T, or null (no engine, or nothing provided for T).
template <class T>
T* FindService() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Services().Find<T>() : nullptr;
}

}  // namespace engine

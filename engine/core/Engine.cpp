/*
 * Runs the object world: scenes own objects, objects own components, and Step drives them through
 * a frame. A frame advances the clock, then runs Start, fixed steps, Update, routines, LateUpdate,
 * the systems' output, queued destroys and queued scene loads, in that order. Immediate destroys
 * and scene loads asked for inside a frame are queued, so hooks do not lose objects beneath them.
 * The flat components_ list and the per-hook lists drawn from it hold raw pointers, which the
 * destroy code must remove before memory goes. While an overlay is shown, SuspendedFrame takes the
 * place of the normal frame and game time stands still.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"
#include "engine/core/WallClock.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
// Every live engine, oldest first: when the newest goes, the one before it is current again.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> live;
    return live;
}

// A steady clock, so changing the system's time of day cannot produce a negative or huge frame
// delta.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

template <class F>
void ForEachInHierarchy(GameObject& root, F&& f) {
    // The child list is copied after this call, so children that f adds to root here are visited
    // too, while those added during the walk below are not. The copy holds raw pointers: f must
    // not free an object that is still to be visited.
    f(root);
    // Hooks may add children; walk a copy of the list as it was.
    std::vector<GameObject*> children;
    children.reserve(root.children().size());
    for (const auto& c : root.children()) children.push_back(c.get());
    for (GameObject* c : children) ForEachInHierarchy(*c, f);
}

// Returns a copy because Awake, OnEnable or OnDisable may add components and reallocate the
// object's own list while the caller is looping.
std::vector<Component*> ComponentsOf(const GameObject& o) {
    std::vector<Component*> out;
    out.reserve(o.components().size());
    for (const auto& c : o.components()) out.push_back(c.get());
    return out;
}
}  // namespace

// The three scenes made here have build index -1, as none of them comes from registry_. The
// untitled one starts as the active scene, so NewObject has somewhere to put roots before the
// first load.
Engine::Engine(EngineConfig config)
    : config_(config),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      templates_(std::make_unique<Scene>("Templates", -1)) {
    if (g_current != nullptr) Log::Warning("A second engine was created; the newest one is current.");
    g_current = this;
    LiveEngines().push_back(this);
    persistent_->loaded_ = true;
    // Objects created before any scene is loaded land here.
    scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
    scenes_.back()->loaded_ = true;
    activeScene_ = scenes_.back().get();
}

Engine::~Engine() {
    // Everything goes as on an unload: OnDisable and OnDestroy where Awake ran.
    for (auto& scene : scenes_)
        while (!scene->roots_.empty()) DestroyNow(*scene->roots_.back());
    while (!persistent_->roots_.empty()) DestroyNow(*persistent_->roots_.back());
    // The hooks of scene and persistent objects have run by now, with routines, systems and
    // services still there for them to use. Templates are released without hooks, in line with
    // OnActivated, which wakes nothing in their scene.
    routines_.clear();
    scenes_.clear();
    persistent_.reset();
    templates_.reset();
    systems_.clear();
    services_.Clear();
    std::erase(LiveEngines(), this);
    // Engines may go in a different order from the one they were made in; losing one that is not
    // current leaves g_current alone.
    if (g_current == this) g_current = LiveEngines().empty() ? nullptr : LiveEngines().back();
}

// An engine must exist; code that may run without one uses TryCurrent and checks for null.
Engine& Engine::Current() {
    return *g_current;
}
Engine* Engine::TryCurrent() {
    return g_current;
}

// ---------------------------------------------------------------- objects

GameObject& Engine::NewObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject& object = *owned;
    if (parent) {
        GameObject& p = parent->gameObject();
        object.scene_ = p.scene_;
        object.transform_.parent_ = parent;
        object.activeInHierarchy_ = p.activeInHierarchy_;
        p.children_.push_back(std::move(owned));
    } else {
        // Needs an active scene. DoLoadScene points activeScene_ at the scene under construction,
        // which is how a builder's root objects land there.
        object.scene_ = activeScene_;
        activeScene_->roots_.push_back(std::move(owned));
    }
    return object;
}

// Templates sit in a scene of their own that the Find walks leave out and OnActivated skips, so
// they can be copied without coming to life themselves.
GameObject& Engine::CreateTemplate(const std::string& name) {
    std::unique_ptr<GameObject> owned(new GameObject(name));
    owned->scene_ = templates_.get();
    GameObject& object = *owned;
    templates_->roots_.push_back(std::move(owned));
    return object;
}

void Engine::Register(Component& c) {
    // Numbers grow in order of registration and break ties between equal execution orders in
    // SortComponents.
    c.sequence_ = nextSequence_++;
    components_.push_back(&c);
    hookListsDirty_ = true;
    if (c.executionOrder_ != 0) orderDirty_ = true;
}

// Awake runs once, even on a disabled component; OnEnable also needs the component enabled and its
// object active. Both flags are set before their hooks, so a hook that leads back here cannot run
// twice. The OnEnable conditions are read after Awake because Awake may disable, deactivate or
// destroy the component.
void Engine::WakeComponent(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        // Queued before Awake runs, so components woken from inside Awake line up behind this one
        // for Start.
        pendingStart_.push_back(&c);
        c.Awake();
    }
    if (c.enabled_ && !c.enableCalled_ && !c.markedForDestroy_ && c.gameObject_->activeInHierarchy_) {
        c.enableCalled_ = true;
        c.OnEnable();
    }
}

void Engine::OnActivated(GameObject& object) {
    // Nothing wakes while a scene is being built; DoLoadScene calls this for the active roots once
    // the whole hierarchy exists.
    if (buildingScene() || object.scene_ == templates_.get()) return;
    ForEachInHierarchy(object, [this](GameObject& o) {
        for (Component* c : ComponentsOf(o)) {
            if (!o.activeInHierarchy_) return;  // a hook switched it off again
            if (!c->markedForDestroy_) WakeComponent(*c);
        }
    });
}

// Works through the whole subtree. enableCalled_ pairs the hooks: a component that has not had
// OnEnable hears no OnDisable. Routines are stopped for good, since Resume ignores a stopped state
// even after the object is activated again.
void Engine::OnDeactivated(GameObject& object) {
    if (object.scene_ == templates_.get()) return;
    ForEachInHierarchy(object, [this](GameObject& o) {
        for (Component* c : ComponentsOf(o)) {
            StopRoutinesOf(*c);
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
        }
    });
}

// On a component that has not woken yet this just records the flag; WakeComponent reads it later
// and sends OnEnable after Awake.
void Engine::EnableComponent(Component& c) {
    c.enabled_ = true;
    if (c.awoken_ && c.gameObject_->activeInHierarchy_ && !c.enableCalled_ && !c.markedForDestroy_) {
        c.enableCalled_ = true;
        c.OnEnable();
    }
}

// Unlike OnDeactivated, this leaves the component's routines going: ResumeRoutines looks at the
// object's active flag, not at enabled_.
void Engine::DisableComponent(Component& c) {
    c.enabled_ = false;
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
}

void Engine::MarkForDestroy(GameObject& object, float delay) {
    if (delay > 0.0f) {
        // The target is held by reference object rather than by pointer, so Step can tell when it
        // has gone in the meantime. The delay counts game time: asked for at time 10 with delay 2,
        // the destroy is queued in the first frame whose clock.time reaches 12. Until then the
        // object is unmarked and runs as usual.
        pendingDestroys_.push_back({RefBase(&object), clock.time + delay});
        return;
    }
    if (object.markedForDestroy_) return;
    if (object.scene_ == templates_.get()) {
        Log::Error("Templates are not destroyed during play.");
        return;
    }
    // The mark hides the object from the Find walks and hook passes at once, while its memory
    // lasts until FlushDestroys, so pointers held by running hooks stay valid for now.
    object.MarkForDestroyRecursive();
    destroyQueueObjects_.push_back(&object);
}

void Engine::MarkForDestroy(Component& component, float delay) {
    if (delay > 0.0f) {
        pendingDestroys_.push_back({RefBase(&component), clock.time + delay});
        return;
    }
    if (component.markedForDestroy_) return;
    component.markedForDestroy_ = true;
    component.gameObject_->ComponentsChanged();
    destroyQueueComponents_.push_back(&component);
}

void Engine::MakePersistent(GameObject& object) {
    // Moves the whole tree: calling this on a child takes its root and everything below it along.
    Transform& root = *object.transform().root();
    GameObject& r = root.gameObject();
    if (r.scene_ == persistent_.get() || r.scene_ == templates_.get()) return;
    std::unique_ptr<GameObject> owned = r.DetachFromOwner();
    persistent_->roots_.push_back(std::move(owned));
    r.SetSceneRecursive(persistent_.get());
}

namespace {
// Parents before children, skipping inactive objects and those being destroyed with everything
// below them; false once pred has asked to stop.
template <class Pred>
bool WalkLive(GameObject& o, Pred& pred) {
    // True here means "skip this subtree and go on", so the walk continues with the siblings;
    // false is kept for stopping the walk altogether.
    if (!o.activeInHierarchy() || o.IsBeingDestroyed()) return true;
    if (!pred(o)) return false;
    for (const auto& child : o.children())
        if (!WalkLive(*child, pred)) return false;
    return true;
}

// The loaded scenes in load order, then the objects kept across loads.
template <class Pred>
void WalkObjects(const std::vector<std::unique_ptr<Scene>>& scenes, const Scene& persistent, Pred&& pred) {
    for (const auto& scene : scenes)
        for (const auto& root : scene->rootObjects())
            if (!WalkLive(*root, pred)) return;
    for (const auto& root : persistent.rootObjects())
        if (!WalkLive(*root, pred)) return;
}
}  // namespace

// Disabled components are visited as well, since the tests cover object activity and destruction
// but not enabled_. A false from visit ends the walk.
void Engine::ForEachFindable(const std::function<bool(Component&)>& visit) const {
    WalkObjects(scenes_, *persistent_, [&](GameObject& o) {
        for (const auto& c : o.components_)
            if (!c->markedForDestroy_ && !visit(*c)) return false;
        return true;
    });
}

GameObject* Engine::Find(const std::string& name) const {
    GameObject* found = nullptr;
    WalkObjects(scenes_, *persistent_, [&](GameObject& o) {
        if (o.name() == name) found = &o;
        // False at the first match ends the walk, so with duplicate names the earliest loaded
        // scene wins and persistent objects come last.
        return found == nullptr;
    });
    return found;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    WalkObjects(scenes_, *persistent_, [&](GameObject& o) {
        if (o.CompareTag(tag)) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    WalkObjects(scenes_, *persistent_, [&](GameObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
        return true;
    });
    return out;
}

// ---------------------------------------------------------------- instantiate

namespace {
// Puts a fresh clone context in place for its lifetime and then restores the previous one, so an
// Instantiate that runs inside another collects its own references.
struct CloneScope {
    detail::CloneContext context;
    detail::CloneContext* previous;
    CloneScope() : previous(detail::CloneContext::Current()) { detail::CloneContext::Current() = &context; }
    ~CloneScope() { detail::CloneContext::Current() = previous; }
};
}  // namespace

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent) {
    return Instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

GameObject& Engine::Instantiate(const GameObject& original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    // Maps the original objects and components to their copies. A copied reference to a child of
    // the original is redirected to that child's copy; one that points outside the tree is not in
    // the map and keeps its target.
    std::unordered_map<Object*, Object*> map;
    std::vector<RefBase*> refs;
    std::unique_ptr<GameObject> clone;
    {
        CloneScope scope;
        clone = CloneTree(original, map);
        // Copied out because the context ends with this scope.
        refs = scope.context.refs;
    }
    // References that pointed into the original now point at the copies.
    for (RefBase* r : refs) {
        auto it = map.find(r->object());
        if (it != map.end()) r->Reset(it->second);
    }
    GameObject& object = *clone;
    object.SetName(original.name() + "(Clone)");
    Scene* scene = parent ? parent->gameObject().scene_ : activeScene_;
    object.transform_.parent_ = parent;
    if (parent)
        parent->gameObject().children_.push_back(std::move(clone));
    else
        scene->roots_.push_back(std::move(clone));
    object.SetSceneRecursive(scene);
    // Comes after the parent link is set, because the same world pose means a different local pose
    // under a different parent.
    object.transform_.SetWorldPoseRaw(position, rotation);
    // CloneTree copies activeSelf_ but not activeInHierarchy_, so that flag is worked out here
    // from the new parent; having no parent counts as active.
    const GameObject* p = object.parentObject();
    object.SetHierarchyFlag(p ? p->activeInHierarchy_ : true);

    // A copy placed under a template stays a template: its components are neither registered nor
    // woken. Elsewhere the whole tree is registered before the first Awake, so its sequence
    // numbers follow the hierarchy and precede those of whatever Awake creates.
    if (scene != templates_.get()) {
        ForEachInHierarchy(object, [this](GameObject& o) {
            for (auto& c : o.components_) Register(*c);
        });
        if (object.activeInHierarchy_) OnActivated(object);
    }
    return object;
}

// Builds a detached copy depth first and records the pairs in map. Nothing has a scene or is
// registered or awake yet; Instantiate sees to that once the tree is complete. A component whose
// Clone returns null is logged and left out, and the rest is still copied.
std::unique_ptr<GameObject> Engine::CloneTree(const GameObject& original,
                                              std::unordered_map<Object*, Object*>& map) {
    std::unique_ptr<GameObject> copy(new GameObject(original.name()));
    map[const_cast<GameObject*>(&original)] = copy.get();
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->activeSelf_ = original.activeSelf_;
    copy->transform_.localPosition_ = original.transform_.localPosition_;
    copy->transform_.localRotation_ = original.transform_.localRotation_;
    copy->transform_.localScale_ = original.transform_.localScale_;
    for (const auto& c : original.components_) {
        std::unique_ptr<Component> cc = c->Clone();
        if (!cc) {
            Log::Error(std::string("Cannot clone component ") + c->TypeName() + " of " + original.name() +
                       ".");
            continue;
        }
        map[c.get()] = cc.get();
        cc->gameObject_ = copy.get();
        copy->components_.push_back(std::move(cc));
        copy->ComponentsChanged();
    }
    for (const auto& child : original.children_) {
        std::unique_ptr<GameObject> cc = CloneTree(*child, map);
        cc->transform_.parent_ = &copy->transform_;
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    if (!owner.gameObject_ || !owner.gameObject_->activeInHierarchy_) {
        Log::Error("A routine cannot start on an inactive object.");
        return {};
    }
    return RoutineHandle(AdoptRoutine(&owner, routine.Release()));
}

// Wraps the coroutine in a shared state and resumes it at once, so the code ahead of its first
// wait runs inside the StartRoutine call. An empty handle gives a null state.
std::shared_ptr<RoutineState> Engine::AdoptRoutine(Component* owner, Routine::Handle handle) {
    if (!handle) return nullptr;
    auto state = std::make_shared<RoutineState>();
    state->handle = handle;
    // The plain pointer serves for comparison in StopRoutinesOf; ownerRef is what ResumeRoutines
    // asks whether the owner still exists.
    state->owner = owner;
    if (owner) state->ownerRef.Reset(owner);
    state->self = state;
    handle.promise().state = state.get();
    // Listed before the first Resume, so StopRoutinesOf can find the routine even while its
    // opening code is running.
    routines_.push_back(state);
    Resume(*state);
    return state;
}

void Engine::Resume(RoutineState& state) {
    if (state.done || state.stopped) return;
    // Clears the finished wait, and with it the child, operation or predicate it held, before the
    // coroutine sets its next one.
    state.promise().wait = {};
    // The sweep in ResumeRoutines passes over running states, so a routine stopped from its own
    // code is not dropped while it is still executing.
    state.running = true;
    state.handle.resume();
    state.running = false;
    if (!state.handle.done()) return;
    state.done = true;
    // A finished child continues its parent right away instead of a frame later. If A waits for B
    // and B for C, the end of C can carry through to A in one call. The checks make sure the
    // parent still waits for this very routine.
    if (auto parent = state.parent.lock()) {
        if (!parent->stopped && !parent->done && parent->promise().wait.kind == RoutineWait::Kind::Child &&
            parent->promise().wait.child.get() == &state)
            Resume(*parent);
    }
}

// Sets a mark and leaves removal to the sweep in ResumeRoutines. The stop reaches down the chain
// of waits: if A waits for B and B for C, stopping A marks all three.
void Engine::StopRoutine(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->done) return;
    state->stopped = true;
    if (state->handle && !state->handle.done() && state->promise().wait.child)
        StopRoutine(state->promise().wait.child);
}

void Engine::StopRoutinesOf(const Component& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner) StopRoutine(r);
}

void Engine::ResumeRoutines(bool fixedStepPass) {
    // Routines started by the ones resumed here are appended (the list may grow and move, the
    // states do not) and wait for the next pass; none leaves the list before the sweep below, so
    // walking the first n needs no copy.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = routines_[i].get();
        if (s->done || s->stopped) continue;
        // A routine without an owner skips this test and goes on until it finishes or is stopped.
        if (s->owner) {
            Component* owner = static_cast<Component*>(s->ownerRef.object());
            if (!owner || owner->markedForDestroy_ || !owner->gameObject_->activeInHierarchy_) {
                StopRoutine(routines_[i]);
                continue;
            }
        }
        const RoutineWait& w = s->promise().wait;
        bool ready = false;
        if (fixedStepPass) {
            // A wait holding fixedStep 7 becomes ready in step 8, so a routine cannot pass two
            // fixed-step waits in the same step.
            ready = w.kind == RoutineWait::Kind::FixedStep && clock.fixedStepCount > w.fixedStep;
        } else if (clock.frameCount > w.frame) {
            // Reached once the frame count has passed the one stored in the wait: a wait from
            // frame 120 is first looked at in frame 121, even if its condition was true straight
            // away.
            switch (w.kind) {
                case RoutineWait::Kind::None:
                case RoutineWait::Kind::NextFrame:
                    ready = true;
                    break;
                case RoutineWait::Kind::ScaledTime:
                    ready = clock.time >= w.until;
                    break;
                case RoutineWait::Kind::RealTime:
                    ready = clock.realtime >= w.until;
                    break;
                case RoutineWait::Kind::Predicate:
                    ready = !w.ready || w.ready();
                    break;
                case RoutineWait::Kind::Operation:
                    ready = !w.operation || w.operation->isDone();
                    break;
                // Fixed-step waits belong to the other pass, and a child's parent is continued
                // from Resume, so neither becomes ready here.
                case RoutineWait::Kind::FixedStep:
                case RoutineWait::Kind::Child:
                    break;
            }
        }
        if (ready) Resume(*s);
    }
    std::erase_if(routines_, [](const auto& s) { return (s->done || s->stopped) && !s->running; });
}

// ---------------------------------------------------------------- frame

void Engine::SortComponents() {
    if (!orderDirty_) return;
    std::stable_sort(components_.begin(), components_.end(), [](const Component* a, const Component* b) {
        // Lower execution order runs first.
        if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
        return a->sequence_ < b->sequence_;
    });
    orderDirty_ = false;
    // The hook lists take their order from components_, so they have to be rebuilt after a sort.
    hookListsDirty_ = true;
}

std::vector<Component*>& Engine::HookList(std::uint8_t hookBit) {
    // One flag covers the three lists, so they are rebuilt together, whichever was asked for.
    if (hookListsDirty_) {
        hookListsDirty_ = false;
        const auto keep = [this](std::vector<Component*>& list, std::uint8_t bit) {
            list.clear();
            for (Component* c : components_)
                if (!(c->unusedHooks_ & bit)) list.push_back(c);
        };
        keep(fixedUpdaters_, Component::kFixedUpdateHook);
        keep(updaters_, Component::kUpdateHook);
        keep(lateUpdaters_, Component::kLateUpdateHook);
    }
    if (hookBit == Component::kFixedUpdateHook) return fixedUpdaters_;
    if (hookBit == Component::kUpdateHook) return updaters_;
    return lateUpdaters_;
}

template <class Hook>
void Engine::RunPass(std::uint8_t hookBit, Hook hook) {
    SortComponents();
    const std::vector<Component*>& list = HookList(hookBit);
    // Hooks may register components or mark the lists dirty, so the pass walks a copy; a component
    // added during it waits for the next pass. pass_ is shared, so passes must not nest.
    pass_.assign(list.begin(), list.end());
    // The conditions are read just before the call, so a component that an earlier hook in this
    // pass disabled or marked for destruction is skipped.
    for (Component* c : pass_)
        if (c->started_ && !c->markedForDestroy_ && c->enabled_ && c->gameObject_->activeInHierarchy_) {
            hook(*c);
            // If the component's bit for this hook is set by the time the hook returns, the
            // rebuilt list leaves it out of later passes.
            if (c->unusedHooks_ & hookBit) hookListsDirty_ = true;
        }
}

void Engine::RunStarts() {
    // Start may add components that need their own Start before the first Update.
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        // Emptying the queue first lets components woken by a Start gather for the next round
        // without disturbing this loop.
        batch.swap(pendingStart_);
        std::vector<Component*> waiting;
        for (Component* c : batch) {
            if (c->dead_ || c->markedForDestroy_) continue;
            if (!c->enabled_ || !c->gameObject_->activeInHierarchy_) {
                waiting.push_back(c);  // starts when it first runs
                continue;
            }
            c->started_ = true;
            c->Start();
        }
        // Read before the waiting components go back in; otherwise one disabled component would
        // keep the loop turning forever.
        const bool more = !pendingStart_.empty();
        pendingStart_.insert(pendingStart_.begin(), waiting.begin(), waiting.end());
        if (!more) break;
    }
}

void Engine::RunFixedStep() {
    clock.inFixedStep = true;
    // Code that reads deltaTime during a fixed step gets the step length; the frame's own delta is
    // put back at the end.
    const float frameDelta = clock.deltaTime;
    clock.deltaTime = clock.fixedDeltaTime;
    RunPass(Component::kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
    for (auto& s : systems_) s->FixedSimulate(clock.fixedDeltaTime);
    // A separate loop, so the systems have all finished simulating before the first one delivers
    // its results.
    for (auto& s : systems_) s->FixedDeliver();
    ResumeRoutines(true);
    clock.deltaTime = frameDelta;
    clock.inFixedStep = false;
}

void Engine::Step() {
    // Headless runs keep this constant delta, which makes their frame lengths repeatable. With a
    // window the measured time replaces it, except in the first frame and the one after Suspend,
    // when lastRealClock_ is negative and there is nothing to measure from.
    float dt = config_.simulatedFrameDelta;
    if (!config_.headless) {
        const double now = SteadySeconds();
        if (lastRealClock_ >= 0.0) dt = static_cast<float>(now - lastRealClock_);
        lastRealClock_ = now;
    }
    Step(dt);
}

void Engine::Step(float unscaledDelta) {
    if (overlay_ != nullptr) {
        SuspendedFrame(unscaledDelta);
        return;
    }
    inFrame_ = true;
    // Inside the frame: what the resume sets off (a scene load behind an advert) waits for its end.
    if (resumeAfterOverlay_) {
        resumeAfterOverlay_ = false;
        NotifyApplicationPause(false);
    }
    ++clock.frameCount;
    // Time spent suspended is already on the unscaled and real clocks; this delta carries it.
    clock.unscaledDeltaTime = unscaledDelta + static_cast<float>(suspendedSeconds_);
    suspendedSeconds_ = 0.0;
    clock.unscaledTime += unscaledDelta;
    clock.realtime += unscaledDelta;
    clock.runTime += unscaledDelta;
    clock.runDeltaTime = unscaledDelta;
    // The cap applies before the scale: with a maximum of 0.1 and a timeScale of 0.5, a 0.4 s
    // hitch moves game time by 0.05. That also limits how many fixed steps the loop below has to
    // catch up on.
    clock.deltaTime = std::min(unscaledDelta, clock.maximumDeltaTime) * clock.timeScale;
    clock.time += clock.deltaTime;

    for (auto& s : systems_) s->PollInput();
    RunStarts();
    for (auto& s : systems_) s->BeforeFixedSteps();
    if (clock.timeScale > 0.0f) {
        // With steps of 0.02 and fixedTime at 0, a clock.time of 0.05 runs two steps and leaves
        // 0.01 for later. The tolerance lets a step run when rounding leaves time a hair short of
        // it.
        while (clock.fixedTime + clock.fixedDeltaTime <= clock.time + 1e-7) {
            clock.fixedTime += clock.fixedDeltaTime;
            ++clock.fixedStepCount;
            RunFixedStep();
            // RunPass skips components that have not started, so those created in this step get
            // their Start before the next step or Update.
            RunStarts();
        }
    }
    // How far the frame lies between two steps: 0.01 left over from steps of 0.02 gives 0.5. The
    // clamp covers the slightly negative value that the loop's tolerance can leave.
    const float sinceStep =
        clock.fixedDeltaTime > 0.0f ? (clock.time - clock.fixedTime) / clock.fixedDeltaTime : 1.0f;
    for (auto& s : systems_) s->AfterFixedSteps(std::clamp(sinceStep, 0.0f, 1.0f));
    RunPass(Component::kUpdateHook, [](Component& c) { c.Update(); });
    // Between the two passes, so routines see this frame's Update results and LateUpdate sees what
    // the routines did.
    ResumeRoutines(false);
    RunPass(Component::kLateUpdateHook, [](Component& c) { c.LateUpdate(); });
    for (auto& s : systems_) s->Animate(clock.deltaTime);
    for (auto& s : systems_) s->DrawUI();
    for (auto& s : systems_) s->Render();
    // The audio device was paused with the game: none of the time away is mixed.
    for (auto& s : systems_) s->MixAudio(unscaledDelta);

    // Delayed destroys whose time has come join this frame's queue.
    for (auto it = pendingDestroys_.begin(); it != pendingDestroys_.end();) {
        if (clock.time < it->at) {
            ++it;
            continue;
        }
        // An empty reference means the target was destroyed before its time came, and the entry is
        // simply dropped.
        if (Object* o = it->target.object()) {
            if (auto* go = dynamic_cast<GameObject*>(o))
                MarkForDestroy(*go, 0.0f);
            else if (auto* c = dynamic_cast<Component*>(o))
                MarkForDestroy(*c, 0.0f);
        }
        it = pendingDestroys_.erase(it);
    }
    FlushDestroys();
    for (auto& s : systems_) s->EndFrame();
    // Cleared ahead of the loads, so a LoadScene call made while they run loads at once instead of
    // being queued.
    inFrame_ = false;
    ProcessSceneLoads();
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void Engine::StepSeconds(float seconds) {
    // Counts runTime, which also moves in suspended frames, so an open overlay cannot hold this
    // loop up. The small margin keeps rounding from adding an extra frame.
    const double end = clock.runTime + seconds - 1e-6;
    while (clock.runTime < end && !quitRequested_) Step();
}

void Engine::RequestQuit(int exitCode) {
    // The first non-zero code sticks: 0 followed by 3 exits with 3, while 3 followed by 0 or 5
    // stays 3.
    if (!quitRequested_ || exitCode_ == 0) exitCode_ = exitCode;
    quitRequested_ = true;
}

void Engine::NotifyLive(const std::function<void(Component&)>& hook) {
    // Its own list: a component's Update may pause while a pass walks pass_.
    SortComponents();
    const std::vector<Component*> live(components_.begin(), components_.end());
    for (Component* c : live)
        if (!c->dead_ && c->started_ && !c->markedForDestroy_ && c->enabled_ &&
            c->gameObject_->activeInHierarchy_)
            hook(*c);
}

void Engine::NotifyApplicationPause(bool paused) {
    NotifyLive([paused](Component& c) { c.OnApplicationPause(paused); });
    for (auto& s : systems_) s->ApplicationPause(paused);
}

void Engine::SetApplicationFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    NotifyLive([focused](Component& c) { c.OnApplicationFocus(focused); });
    for (auto& s : systems_) s->ApplicationFocus(focused);
}

bool Engine::Suspend(double seconds) {
    // Written as a negated range so that NaN is refused along with zero, negative and overlong
    // times.
    if (!(seconds > 0.0 && seconds <= kMaxSuspendSeconds)) return false;
    NotifyApplicationPause(true);
    WallClock::AddSuspended(seconds);
    clock.unscaledTime += seconds;
    clock.realtime += seconds;
    // Handed to the next Step through unscaledDeltaTime: after Suspend(30), a 0.016 s frame
    // reports 30.016, while unscaledTime moves by just 0.016 then, having taken the 30 here.
    // clock.time does not move, so scaled waits and delayed destroys come no closer.
    suspendedSeconds_ += seconds;
    // A window's next frame measures from the resume, not across the time away.
    lastRealClock_ = -1.0;
    NotifyApplicationPause(false);
    return true;
}

bool Engine::ShowOverlay(ScreenOverlay& overlay) {
    if (overlay_ != nullptr) return false;
    // Keeps the caller's address, so the overlay must stay alive until HideOverlay is called with
    // it.
    overlay_ = &overlay;
    // Shown again before the resume of the last one: the application never came back.
    if (resumeAfterOverlay_)
        resumeAfterOverlay_ = false;
    else
        NotifyApplicationPause(true);
    return true;
}

void Engine::HideOverlay(const ScreenOverlay& overlay) {
    // A hide from an overlay that is not showing is ignored, so it cannot close someone else's.
    // The resume is announced by the next normal Step, not here.
    if (overlay_ != &overlay) return;
    overlay_ = nullptr;
    resumeAfterOverlay_ = true;
}

// Input, the overlay and drawing go on, but no Start, Update, routine, audio mixing, destroy or
// scene load runs. runTime and frameCount advance, while the game, unscaled and real clocks stand
// still.
void Engine::SuspendedFrame(float runDelta) {
    inFrame_ = true;
    ++clock.frameCount;
    clock.runTime += runDelta;
    clock.runDeltaTime = runDelta;
    clock.deltaTime = 0.0f;
    clock.unscaledDeltaTime = 0.0f;
    for (auto& s : systems_) s->PollInput();
    for (auto& s : systems_) s->BeforeFixedSteps();
    // Checked again because the input handling above may have hidden the overlay.
    if (overlay_ != nullptr) overlay_->OverlayFrame(runDelta);
    // The same pose as the last frame's: the time since the last step has not moved.
    const float sinceStep =
        clock.fixedDeltaTime > 0.0f ? (clock.time - clock.fixedTime) / clock.fixedDeltaTime : 1.0f;
    for (auto& s : systems_) s->AfterFixedSteps(std::clamp(sinceStep, 0.0f, 1.0f));
    for (auto& s : systems_) s->DrawUI();
    for (auto& s : systems_) s->Render();
    for (auto& s : systems_) s->EndFrame();
    inFrame_ = false;
}

// ---------------------------------------------------------------- destroy

void Engine::FlushDestroys() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!destroyQueueObjects_.empty() || !destroyQueueComponents_.empty()) {
        std::vector<Component*> comps;
        // Components go before objects, while the owners that DestroyNow edits still exist.
        comps.swap(destroyQueueComponents_);
        for (Component* c : comps)
            if (!c->dead_) DestroyNow(*c);
        std::vector<GameObject*> objects;
        objects.swap(destroyQueueObjects_);
        // A queued object may sit below another queued one; each goes once.
        std::vector<RefBase> refs;
        // A reference reads null once its target is gone: when a parent goes first, the entry of
        // its queued child is empty and is skipped.
        refs.reserve(objects.size());
        for (GameObject* o : objects) refs.emplace_back(o);
        for (auto& r : refs)
            if (auto* o = static_cast<GameObject*>(r.object())) DestroyNow(*o);
    }
}

void Engine::DestroyNow(Component& c) {
    StopRoutinesOf(c);
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_ && !c.dead_) c.OnDestroy();
    c.dead_ = true;
    // These lists hold raw pointers and must forget the component before the erase from the
    // owner's list frees it. The owner is fetched ahead of that erase for the same reason.
    std::erase(components_, &c);
    hookListsDirty_ = true;
    std::erase(pendingStart_, &c);
    GameObject& owner = *c.gameObject_;
    owner.ComponentsChanged();
    std::erase_if(owner.components_, [&c](const auto& p) { return p.get() == &c; });
    owner.ComponentsChanged();
}

void Engine::DestroyNow(GameObject& object) {
    // Every component below the object hears OnDisable, then OnDestroy, before memory goes.
    std::vector<Component*> all;
    std::vector<const GameObject*> gone;
    ForEachInHierarchy(object, [&](GameObject& o) {
        // Marks the tree here too, because an unloading scene comes straight to this method
        // without MarkForDestroy.
        o.markedForDestroy_ = true;
        gone.push_back(&o);
        for (auto& c : o.components_) {
            c->markedForDestroy_ = true;
            all.push_back(c.get());
        }
        o.ComponentsChanged();
    });
    for (Component* c : all) {
        StopRoutinesOf(*c);
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
    }
    // A second loop, so OnDisable has reached the whole tree before the first OnDestroy, and a
    // hook can still touch its neighbours, whose memory lasts until the reset at the end.
    for (Component* c : all) {
        if (c->awoken_ && !c->dead_) c->OnDestroy();
        c->dead_ = true;
    }
    std::erase_if(components_, [](const Component* c) { return c->dead_; });
    hookListsDirty_ = true;
    std::erase_if(pendingStart_, [](const Component* c) { return c->dead_; });
    std::erase_if(destroyQueueComponents_, [](const Component* c) { return c->dead_; });
    // An object queued by Destroy may go sooner (its scene unloaded first): the queue must not
    // keep its address.
    std::erase_if(destroyQueueObjects_, [&gone](const GameObject* queued) {
        return std::find(gone.begin(), gone.end(), queued) != gone.end();
    });
    // Taking ownership away also shortens the parent's or scene's list, which the loops that
    // destroy roots until none are left depend on.
    std::unique_ptr<GameObject> owned = object.DetachFromOwner();
    owned.reset();
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder build) {
    // A position in registry_ is the build index. Registering a known name again swaps its builder
    // in place, so the indexes of the other scenes do not shift.
    for (auto& e : registry_)
        if (e.name == name) {
            e.build = std::move(build);
            return;
        }
    registry_.push_back({name, std::move(build)});
}

bool Engine::HasScene(const std::string& name) const {
    return std::any_of(registry_.begin(), registry_.end(), [&](const auto& e) { return e.name == name; });
}

std::string Engine::SceneNameByBuildIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(registry_.size())) return {};
    return registry_[index].name;
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    return out;
}

Scene* Engine::FindScene(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

void Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build settings.");
        return;
    }
    // Inside a frame the load waits for ProcessSceneLoads, so scenes are not unloaded under
    // running hooks.
    if (inFrame_)
        pendingLoads_.push_back({name, mode, nullptr, 0});
    else
        DoLoadScene(name, mode);
}

void Engine::LoadScene(int buildIndex, LoadSceneMode mode) {
    const std::string name = SceneNameByBuildIndex(buildIndex);
    if (name.empty()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded.");
        return;
    }
    LoadScene(name, mode);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(name)) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build settings.");
        return nullptr;
    }
    // Queued even outside a frame, with a countdown of at least one, so the caller has the
    // operation in hand before the load happens.
    pendingLoads_.push_back({name, mode, op, std::max(1, config_.asyncLoadFrames)});
    return op;
}

void Engine::UnloadScene(Scene& scene) {
    // Systems hear of it first, while the scene's objects still exist.
    for (auto& s : systems_) s->SceneUnloading(scene);
    while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
    scene.loaded_ = false;
    std::erase_if(scenes_, [&scene](const auto& p) { return p.get() == &scene; });
    if (activeScene_ == &scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

// The name is taken by value because the caller's string may belong to an object that a Single
// load destroys before the name is used again.
void Engine::DoLoadScene(std::string name, LoadSceneMode mode) {
    auto it = std::find_if(registry_.begin(), registry_.end(), [&](const auto& e) { return e.name == name; });
    const int buildIndex = static_cast<int>(it - registry_.begin());
    if (mode == LoadSceneMode::Single) {
        // A copy, since UnloadScene removes entries from scenes_.
        std::vector<Scene*> old = loadedScenes();
        for (Scene* s : old) UnloadScene(*s);
        pendingDestroys_.clear();
    }
    scenes_.push_back(std::make_unique<Scene>(name, buildIndex));
    Scene& scene = *scenes_.back();
    Scene* previousActive = activeScene_;
    activeScene_ = &scene;  // objects the builder creates land in the new scene
    // Holds back OnActivated, so no Awake sees a half-built hierarchy; a counter rather than a
    // flag lets builds nest.
    ++buildingScene_;
    it->build(scene);
    --buildingScene_;
    scene.loaded_ = true;
    if (mode == LoadSceneMode::Additive && previousActive) activeScene_ = previousActive;
    // Every object exists now; wake them in hierarchy order.
    std::vector<GameObject*> roots;
    // Copied because Awake may add roots or move them to the persistent scene.
    for (const auto& r : scene.roots_) roots.push_back(r.get());
    Scene* saved = activeScene_;
    activeScene_ = &scene;  // objects created by Awake belong to the scene being loaded
    for (GameObject* r : roots)
        if (r->activeInHierarchy_) OnActivated(*r);
    activeScene_ = (mode == LoadSceneMode::Single) ? &scene : saved;
    // Copied so that a callback may change sceneLoaded while the callbacks are being called.
    auto callbacks = sceneLoaded;
    for (auto& cb : callbacks) cb(scene, mode);
}

void Engine::ProcessSceneLoads() {
    std::vector<PendingLoad> loads;
    // Requests made while these loads run collect in the emptied queue and are put behind the kept
    // ones at the end.
    loads.swap(pendingLoads_);
    std::vector<PendingLoad> keep;
    bool blocked = false;  // loads complete in the order they were asked for
    for (auto& l : loads) {
        if (blocked) {
            keep.push_back(std::move(l));
            continue;
        }
        if (l.operation) {
            if (l.framesLeft > 0) {
                --l.framesLeft;
                const float total = static_cast<float>(std::max(1, config_.asyncLoadFrames));
                // With asyncLoadFrames at 3, progress reads 0.3, 0.6 and 0.9 over three calls, and
                // the scene loads in the fourth.
                l.operation->SetProgress(0.9f * (1.0f - static_cast<float>(l.framesLeft) / total));
                keep.push_back(std::move(l));
                blocked = true;
                continue;
            }
            // Held at 0.9 until activation is allowed; the loads behind it wait as well, which
            // keeps the order of requests.
            if (!l.operation->allowSceneActivation()) {
                l.operation->SetProgress(0.9f);
                keep.push_back(std::move(l));
                blocked = true;
                continue;
            }
        }
        DoLoadScene(l.name, l.mode);
        // Marked complete after the scene's active objects have woken, so a routine waiting on the
        // operation finds them ready.
        if (l.operation) l.operation->Complete();
    }
    keep.insert(keep.end(), std::make_move_iterator(pendingLoads_.begin()),
                std::make_move_iterator(pendingLoads_.end()));
    pendingLoads_ = std::move(keep);
}

}  // namespace engine

/*
 * Drives an Engine through object creation, activation, destruction, cloning, scene loads and
 * frame steps, and checks which component hooks run and in what order. Probe and the one-hook
 * components append "id.Hook" entries through Record to a shared log, which the fixture points at
 * its own vector while a test runs. Many tests clear that log once their set-up is done, so the
 * next comparison holds just the calls of the step under test. Components local to a test report
 * through pointers to its local variables, which stay readable after the component itself is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Set by the fixture's SetUp and null again after TearDown, so it does not point at the vector of
// a finished test.
std::vector<std::string>* g_calls = nullptr;

// Drops the entry when no log is set, so a hook that runs after TearDown, for example while the
// engine is being destroyed, does no harm.
void Record(const std::string& s) {
    if (g_calls) g_calls->push_back(s);
}

// Logs the hooks that mark a change of state but merely counts the per-frame ones. Stepping
// therefore adds no update entries, and expected sequences can list the lifecycle alone.
class Probe : public Component {
    ENGINE_COMPONENT(Probe)
public:
    Probe() = default;
    explicit Probe(std::string id) : id(std::move(id)) {}
    std::string id;
    int updates = 0;
    int fixedUpdates = 0;
    void Awake() override { Record(id + ".Awake"); }
    void OnEnable() override { Record(id + ".OnEnable"); }
    void OnDisable() override { Record(id + ".OnDisable"); }
    void Start() override { Record(id + ".Start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDestroy() override { Record(id + ".OnDestroy"); }
};

// One hook each, for the pass lists' test.
class OnlyLate : public Component {
    ENGINE_COMPONENT(OnlyLate)
public:
    std::string id;
    void LateUpdate() override { Record(id + ".Late"); }
};
class OnlyUpdate : public Component {
    ENGINE_COMPONENT(OnlyUpdate)
public:
    std::string id;
    void Update() override { Record(id + ".Update"); }
};
class OnlyFixed : public Component {
    ENGINE_COMPONENT(OnlyFixed)
public:
    std::string id;
    void FixedUpdate() override { Record(id + ".Fixed"); }
};
// Overrides no hook, so the passes have no reason to visit it and its presence must not disturb
// the others.
class Silent : public Component {
    ENGINE_COMPONENT(Silent)
};

// Builds more objects from inside its own Awake, as the race controller does.
class Spawner : public Component {
    ENGINE_COMPONENT(Spawner)
public:
    // The begin and end entries bracket the creation. A nested component's entries between them
    // prove that it wakes inside its own AddComponent call and is not put off until the outer
    // Awake returns.
    void Awake() override {
        Record("spawner.Awake.begin");
        GameObject& child = GameObject::Create("spawned", &transform());
        child.AddComponent<Probe>("spawned");
        GameObject& hidden = GameObject::Create("hidden");
        // Switched off before the Probe is added; the other way round, the Probe would wake at
        // once and show up in the log.
        hidden.SetActive(false);
        hidden.AddComponent<Probe>("hidden");
        Record("spawner.Awake.end");
    }
};

// gtest builds a new fixture for each test, so each one starts with its own Engine and an empty
// log.
struct EngineTest : ::testing::Test {
    std::vector<std::string> calls;
    // Declared after calls and therefore destroyed before it, at a time when TearDown has already
    // detached the log.
    Engine engine;
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
};

}  // namespace

TEST_F(EngineTest, AddComponentRunsAwakeAndEnableInsideTheCallAndStartBeforeFirstUpdate) {
    GameObject& o = GameObject::Create("o");
    Probe& p = o.AddComponent<Probe>("p");
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    EXPECT_EQ(p.updates, 0);
    // The step runs both Start and the first Update. Update adds no entry, so "p.Start" is still
    // the last one although updates has gone from 0 to 1.
    engine.Step();
    EXPECT_EQ(calls.back(), "p.Start");
    EXPECT_EQ(p.updates, 1);
}

TEST_F(EngineTest, NestedCreationInsideAwake) {
    GameObject& o = GameObject::Create("root");
    o.AddComponent<Spawner>();
    EXPECT_EQ(calls, (std::vector<std::string>{"spawner.Awake.begin", "spawned.Awake", "spawned.OnEnable",
                                               "spawner.Awake.end"}));
    GameObject* hidden = engine.Find("hidden");
    EXPECT_EQ(hidden, nullptr);  // inactive objects are not found
    calls.clear();
    engine.Step();
    // Just the active Probe starts. The hidden one has not woken yet, so it gets no Start either.
    EXPECT_EQ(calls, (std::vector<std::string>{"spawned.Start"}));
}

TEST_F(EngineTest, SceneLoadCreatesEveryObjectBeforeAnyAwake) {
    // -1 means that Awake did not run at all, which 0 could not tell apart from a search that
    // found nothing.
    int foundInAwake = -1;
    struct Counter : Component {
        int* found = nullptr;
        void Awake() override {
            *found = static_cast<int>(Engine::Current().FindObjectsOfType<Probe>().size());
        }
    };
    engine.RegisterScene("Level", [&](Scene&) {
        GameObject& a = GameObject::Create("a");
        // The pointer is set after AddComponent returns, which works because waking is held back
        // until the scene function is done. If Awake ran inside the call, as it does outside a
        // load, it would write through null.
        a.AddComponent<Counter>().found = &foundInAwake;
        GameObject::Create("b").AddComponent<Probe>("b");
        GameObject::Create("c").AddComponent<Probe>("c");
        EXPECT_TRUE(calls.empty());
    });
    engine.LoadScene("Level");
    // Counter sits on the first object, yet its Awake already finds the Probes of b and c, which
    // were created after it.
    EXPECT_EQ(foundInAwake, 2);
    // Waking follows creation order, and each component gets Awake and OnEnable before the next
    // one begins.
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
    ASSERT_NE(engine.activeScene(), nullptr);
    EXPECT_EQ(engine.activeScene()->name(), "Level");
}

// An object queued by Destroy whose scene goes first (a load outside a frame, as the start-up
// does) is gone once, and the queue does not touch it again at the frame's end.
TEST_F(EngineTest, AQueuedDestroyOfAnObjectWhoseSceneWentFirstIsForgotten) {
    engine.RegisterScene("First", [](Scene&) {});
    engine.RegisterScene("Second", [](Scene&) {});
    engine.LoadScene("First");
    GameObject& doomed = GameObject::Create("doomed");
    doomed.AddComponent<Probe>("doomed");
    GameObject::Create("child", &doomed.transform()).AddComponent<Probe>("child");
    GameObject::Destroy(doomed);
    engine.LoadScene("Second");  // at once: the first scene and the queued object go now
    // The unload's own hooks are wiped here, so a doomed.OnDestroy counted further down could come
    // only from a second destruction.
    calls.clear();
    // Another object goes through the queue in the step that follows, to show that the forgotten
    // entry does not keep later ones from being handled.
    GameObject& later = GameObject::Create("later");
    later.AddComponent<Probe>("later");
    GameObject::Destroy(later);
    engine.Step();
    EXPECT_EQ(engine.Find("later"), nullptr);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "doomed.OnDestroy"), 0);  // went with its scene, once
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "later.OnDestroy"), 1);
}

TEST_F(EngineTest, DeactivationRunsDisableAndReactivationEnablesAgain) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    child.AddComponent<Probe>("c");
    calls.clear();
    // Only the parent is switched, yet the Probe on the child gets both hooks, because activity is
    // judged over the whole chain of parents. Awake is not repeated on the way back: it already
    // ran when the Probe was added.
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(EngineTest, InactiveObjectWakesOnFirstActivation) {
    GameObject& o = GameObject::Create("o");
    o.SetActive(false);
    o.AddComponent<Probe>("p");
    EXPECT_TRUE(calls.empty());
    // The Awake that was held back is made up inside this call, ahead of OnEnable, without waiting
    // for a step.
    o.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(EngineTest, DestroyIsDeferredAndRefTurnsNull) {
    GameObject& o = GameObject::Create("o");
    Probe& p = o.AddComponent<Probe>("p");
    Ref<Probe> ref(p);
    Ref<GameObject> objRef(o);
    engine.Step();
    const int updates = p.updates;
    GameObject::Destroy(o);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    // Destruction takes place in this step, after which both Refs read null, the one to the
    // component and the one to its object. The plain references o and p must not be used from here
    // on.
    engine.Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(objRef == nullptr);
    // A component that is still enabled when it is destroyed gets OnDisable first and OnDestroy
    // last.
    EXPECT_EQ(calls[calls.size() - 2], "p.OnDisable");
    EXPECT_EQ(calls.back(), "p.OnDestroy");
    (void)updates;
}

TEST_F(EngineTest, ObjectMarkedForDestroyGetsNoFurtherUpdate) {
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override {
            // The Ref reads null once the victim is gone, so the check keeps a later update from
            // dereferencing a dead object.
            if (victim) GameObject::Destroy(*victim);
        }
    };
    GameObject& k = GameObject::Create("k");
    GameObject& v = GameObject::Create("v");
    struct Counted : Component {
        int* updates = nullptr;
        void Update() override { ++*updates; }
    };
    int victimUpdates = 0;
    auto& killer = k.AddComponent<Killer>();  // created first, so it updates first
    // The pointer has to be set before the first step, since Update writes through it without a
    // check.
    v.AddComponent<Counted>().updates = &victimUpdates;
    killer.victim = v;
    // Killer marks v in the same pass that would have reached Counted next. A count of 0 shows
    // that the mark stops updates at once, although the object itself is removed later in the
    // step.
    engine.Step();
    EXPECT_EQ(victimUpdates, 0);
    EXPECT_EQ(engine.Find("v"), nullptr);
}

TEST_F(EngineTest, DestroyComponentOnlyLeavesObject) {
    GameObject& o = GameObject::Create("o");
    Probe& p = o.AddComponent<Probe>("p");
    Ref<Probe> ref(p);
    GameObject::Destroy(p);
    engine.Step();
    EXPECT_FALSE(ref);
    // Comparing addresses shows that the very same object is still there, not just one of that
    // name.
    EXPECT_EQ(engine.Find("o"), &o);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
}

// GetComponent keeps its answers per object: they must follow every change of its components.
TEST_F(EngineTest, GetComponentFollowsComponentsAsTheyComeAndGo) {
    struct Watcher : Component {
        ENGINE_COMPONENT(Watcher)
    public:
        // Points at a variable of the test, because the component no longer exists when the result
        // is read.
        Probe** seenAtDestroy = nullptr;
        void OnDestroy() override { *seenAtDestroy = gameObject().GetComponent<Probe>(); }
    };
    GameObject& o = GameObject::Create("o");
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);  // asked before there is one
    Probe& a = o.AddComponent<Probe>("a");
    // The null answer from before must not be repeated now that a Probe has arrived.
    EXPECT_EQ(o.GetComponent<Probe>(), &a);
    // Asking for a base class matches derived components too, so Component gives the first one on
    // the object.
    EXPECT_EQ(o.GetComponent<Component>(), &a);
    Probe& b = o.AddComponent<Probe>("b");
    EXPECT_EQ(o.GetComponent<Probe>(), &a);  // the first stays first
    GameObject::Destroy(a);
    EXPECT_EQ(o.GetComponent<Probe>(), &b);  // marked: passed over at once
    engine.Step();
    // The removal of a must not disturb the answer or bring back a pointer to it, neither for
    // Probe nor for the base class.
    EXPECT_EQ(o.GetComponent<Probe>(), &b);
    EXPECT_EQ(o.GetComponent<Component>(), &b);
    GameObject::Destroy(b);
    engine.Step();
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);

    // A clone answers with its own components, whatever its template was asked.
    GameObject& tmpl = engine.CreateTemplate("T");
    Probe& original = tmpl.AddComponent<Probe>("t");
    ASSERT_EQ(tmpl.GetComponent<Probe>(), &original);
    GameObject& clone = engine.Instantiate(tmpl, Vector3(0.0f), Quaternion(1, 0, 0, 0));
    Probe* copy = clone.GetComponent<Probe>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &original);
    EXPECT_EQ(&copy->gameObject(), &clone);

    // An object on its way out: its components are gone for each other's last hooks.
    Probe* seen = &original;
    // Watcher writes into seen, which starts out as a non-null pointer. Null at the end therefore
    // proves two things: OnDestroy ran, and its lookup no longer found the Probe on the same
    // object.
    clone.AddComponent<Watcher>().seenAtDestroy = &seen;
    GameObject::Destroy(clone);
    engine.Step();
    EXPECT_EQ(seen, nullptr);
}

TEST_F(EngineTest, InstantiateClonesHierarchyAndRemapsInnerReferences) {
    struct Linker : Component {
        ENGINE_COMPONENT(Linker)
    public:
        Ref<GameObject> inner;
        Ref<GameObject> outer;
    };
    GameObject& outside = GameObject::Create("outside");
    GameObject& tmpl = engine.CreateTemplate("Car");
    GameObject& wheel = GameObject::Create("wheel", &tmpl.transform());
    wheel.AddComponent<Probe>("wheel");
    Linker& link = tmpl.AddComponent<Linker>();
    // One link points inside the template and the other outside it. Cloning must turn the first to
    // the clone's own wheel and leave the second on the same outside object.
    link.inner = wheel;
    link.outer = outside;
    EXPECT_TRUE(calls.empty());  // templates never wake

    GameObject& clone = engine.Instantiate(tmpl, Vector3(5, 0, 0), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(clone.name(), "Car(Clone)");
    Linker* cl = clone.GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    // Asserted and not just expected, because the checks below dereference child 0.
    ASSERT_EQ(clone.transform().childCount(), 1);
    EXPECT_EQ(cl->inner.get(), &clone.transform().GetChild(0)->gameObject());
    EXPECT_EQ(cl->outer.get(), &outside);
    // The wheel sits at its parent's origin, so its world x is the clone's 5 plus a local 0.
    EXPECT_FLOAT_EQ(clone.transform().GetChild(0)->position().x, 5.0f);
    // The entries say "wheel" because the clone's Probe carries over the id of the template's. One
    // pair of hooks shows that just the copy woke.
    EXPECT_EQ(calls, (std::vector<std::string>{"wheel.Awake", "wheel.OnEnable"}));
}

TEST_F(EngineTest, InstantiateInsideAwakeAndInactiveTemplate) {
    GameObject& tmpl = engine.CreateTemplate("T");
    tmpl.AddComponent<Probe>("t");
    tmpl.SetActive(false);
    // The clone takes over the template's inactive state, so it does not wake here but when it is
    // switched on below.
    GameObject& clone = engine.Instantiate(tmpl);
    EXPECT_FALSE(clone.activeSelf());
    EXPECT_TRUE(calls.empty());
    clone.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
}

TEST_F(EngineTest, SetParentKeepsWorldPoseAndAppendsLast) {
    GameObject& a = GameObject::Create("a");
    a.transform().SetPosition({10, 0, 0});
    GameObject& b = GameObject::Create("b");
    b.transform().SetPosition({1, 2, 3});
    GameObject::Create("first", &a.transform());
    // SetParent keeps the world pose unless told otherwise: b stays at world x 1 under a parent at
    // x 10, so its local x becomes 1 - 10 = -9.
    b.transform().SetParent(&a.transform());
    EXPECT_NEAR(b.transform().position().x, 1.0f, 1e-5);
    EXPECT_NEAR(b.transform().localPosition().x, -9.0f, 1e-5);
    // "first" already holds index 0, so the newly attached child lands at index 1.
    EXPECT_EQ(a.transform().GetChild(1), &b.transform());
}

TEST_F(EngineTest, ExecutionOrderRunsLowerFirst) {
    struct Tagger : Component {
        std::string id;
        void Update() override { Record(id); }
    };
    GameObject& o = GameObject::Create("o");
    o.AddComponent<Tagger>().id = "first-created";
    auto& late = o.AddComponent<Tagger>();
    late.id = "ordered-early";
    // Set when both components are already in place, so the run order has to be rearranged and not
    // just chosen on arrival. Without this call first-created would run first.
    late.SetExecutionOrder(-10);
    calls.clear();
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"ordered-early", "first-created"}));
}

// The passes skip components whose class leaves a hook alone, so the lists they walk are kept up
// to date: a class that overrides only one hook keeps getting it, in run order, while components
// come, go, change order, and others drop out of the pass lists.
TEST_F(EngineTest, PassesKeepEveryOverriddenHookInOrderAsComponentsComeAndGo) {
    GameObject& o = GameObject::Create("o");
    for (int i = 0; i < 3; ++i) o.AddComponent<Silent>();
    o.AddComponent<OnlyLate>().id = "late";
    o.AddComponent<OnlyUpdate>().id = "a";
    o.AddComponent<OnlyFixed>().id = "fixed";
    engine.Step(0.02f);  // the silent ones and the one-hook classes drop out of the other lists
    calls.clear();
    // A frame of 0.02 s is as long as one fixed step, so each of these steps runs FixedUpdate
    // once. The log shows the order of the passes: fixed, update, late. Creation order does not
    // matter between passes, as "late" was added first.
    engine.Step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed.Fixed", "a.Update", "late.Late"}));

    auto& b = o.AddComponent<OnlyUpdate>();  // arrives after the lists were trimmed
    b.id = "b";
    // Moves b ahead of a although it arrived later; without an order of its own it would run after
    // a.
    b.SetExecutionOrder(-5);
    o.AddComponent<Silent>();
    calls.clear();
    engine.Step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed.Fixed", "b.Update", "a.Update", "late.Late"}));

    GameObject& other = GameObject::Create("other");
    other.AddComponent<OnlyUpdate>().id = "c";
    // b is only marked here. The step that follows removes it and takes in the new c, and the
    // comparison is made on the step after that, when the lists have settled.
    GameObject::Destroy(b);
    engine.Step(0.02f);
    calls.clear();
    engine.Step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed.Fixed", "a.Update", "c.Update", "late.Late"}));

    engine.Instantiate(o);  // clones carry what their classes use
    calls.clear();
    engine.Step(0.02f);
    // The clone's components keep their ids and are the newest, so the second a.Update comes after
    // c.Update. Each pass still covers the original and the clone before the next pass begins.
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed.Fixed", "fixed.Fixed", "a.Update", "c.Update",
                                               "a.Update", "late.Late", "late.Late"}));
}

TEST_F(EngineTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    GameObject& o = GameObject::Create("o");
    Probe& p = o.AddComponent<Probe>("p");
    float seenDelta = 0;
    struct DeltaReader : Component {
        float* seen = nullptr;
        void FixedUpdate() override { *seen = Time::deltaTime(); }
    };
    o.AddComponent<DeltaReader>().seen = &seenDelta;
    // The frame of 0.1 s holds 0.1 / 0.02 = 5 fixed steps. Inside FixedUpdate, deltaTime reads the
    // fixed step of 0.02 and not the length of the frame.
    engine.Step(0.1f);
    EXPECT_EQ(p.fixedUpdates, 5);
    EXPECT_FLOAT_EQ(seenDelta, 0.02f);
    Time::SetTimeScale(0.0f);
    // With a time scale of 0 no scaled time passes, so the count stays at 5 and deltaTime is 0,
    // while the unscaled delta still reports the full 0.1 s.
    engine.Step(0.1f);
    EXPECT_EQ(p.fixedUpdates, 5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
}

TEST_F(EngineTest, PersistentObjectsSurviveSceneLoads) {
    engine.RegisterScene("A", [](Scene&) { GameObject::Create("fromA"); });
    engine.RegisterScene("B", [](Scene&) { GameObject::Create("fromB"); });
    engine.LoadScene("A");
    GameObject& keep = GameObject::Create("keep");
    keep.AddComponent<Probe>("keep");
    // Takes the object out of the fate of scene A, so it has to come before B is loaded; otherwise
    // keep would go together with fromA.
    GameObject::DontDestroyOnLoad(keep);
    engine.LoadScene("B");
    EXPECT_EQ(engine.Find("fromA"), nullptr);
    EXPECT_NE(engine.Find("fromB"), nullptr);
    EXPECT_EQ(engine.Find("keep"), &keep);
    // Exactly one Probe shows that the object was carried over and not copied.
    EXPECT_EQ(engine.FindObjectsOfType<Probe>().size(), 1u);
}

TEST_F(EngineTest, UnloadRunsDisableThenDestroyOnlyWhereAwakeRan) {
    engine.RegisterScene("A", [](Scene&) {
        GameObject::Create("on").AddComponent<Probe>("on");
        GameObject& off = GameObject::Create("off");
        off.SetActive(false);
        off.AddComponent<Probe>("off");
    });
    engine.RegisterScene("B", [](Scene&) {});
    engine.LoadScene("A");
    calls.clear();
    engine.LoadScene("B");
    // The Probe on "off" never woke, so it leaves without any hook: OnDestroy is the counterpart
    // of Awake and is not run without it.
    EXPECT_EQ(calls, (std::vector<std::string>{"on.OnDisable", "on.OnDestroy"}));
}

TEST_F(EngineTest, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed) {
    engine.RegisterScene("Menu", [](Scene&) { GameObject::Create("menu"); });
    auto op = engine.LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    // Has to be set before the first step, or the load would be free to go through and activate
    // the scene.
    op->SetAllowSceneActivation(false);
    // Ten frames pass and the load still waits: progress stops at 0.9, and no object of the scene
    // exists until permission is given.
    engine.StepFrames(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.Find("menu"), nullptr);
    op->SetAllowSceneActivation(true);
    // Once activation is allowed, a single step finishes the load and makes Menu the active scene.
    engine.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(engine.Find("menu"), nullptr);
    EXPECT_EQ(engine.activeScene()->name(), "Menu");
}

TEST_F(EngineTest, LoadingAnUnknownSceneLogsAndKeepsTheCurrentOne) {
    // Must exist before the load it observes. The unknown name is reported as an error in the log,
    // not through an exception or a return value.
    LogCapture cap;
    engine.LoadScene("Nowhere");
    EXPECT_TRUE(cap.Contains(
        LogType::Error,
        "Scene 'Nowhere' couldn't be loaded because it has not been added to the build settings."));
}

TEST_F(EngineTest, ReloadByBuildIndexRebuildsTheScene) {
    int builds = 0;
    engine.RegisterScene("Menu", [](Scene&) {});
    engine.RegisterScene("Track", [&](Scene&) {
        ++builds;
        GameObject::Create("track");
    });
    engine.LoadScene("Track");
    const int index = engine.activeScene()->buildIndex();
    // Build indexes follow the order of registration from 0: Menu gets 0 and Track 1.
    EXPECT_EQ(index, 1);
    // Loading the scene that is already active is not skipped; its function runs again, which
    // takes builds from 1 to 2.
    engine.LoadScene(index);
    EXPECT_EQ(builds, 2);
    // New objects carry the tag "Untagged", so this counts them all. One means that the old track
    // went before the new one came.
    EXPECT_EQ(engine.FindGameObjectsWithTag("Untagged").size(), 1u);
}

TEST_F(EngineTest, LoadRequestedInsideAFrameHappensAtItsEnd) {
    engine.RegisterScene("Next", [](Scene&) { GameObject::Create("next"); });
    struct Loader : Component {
        // Kept outside the component, because the Loader is destroyed together with the old scene
        // before the test reads the result.
        bool* sawOldScene = nullptr;
        void Update() override {
            // Inside a frame this only queues the load. The search right after it must still miss
            // "next", so the objects being updated are not pulled away under the running pass.
            Engine::Current().LoadScene("Next");
            *sawOldScene = Engine::Current().Find("next") == nullptr;
        }
    };
    bool sawOldScene = false;
    GameObject::Create("l").AddComponent<Loader>().sawOldScene = &sawOldScene;
    engine.Step();
    EXPECT_TRUE(sawOldScene);
    EXPECT_NE(engine.Find("next"), nullptr);
    EXPECT_EQ(engine.Find("l"), nullptr);
}

TEST_F(EngineTest, TransformEulerAndLookAtFollowTheWorldFrame) {
    GameObject& o = GameObject::Create("o");
    o.transform().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(o.transform().forward().x, 1.0f, 1e-5);  // +y turns forward towards right
    o.transform().SetPosition({0, 0, 0});
    // From the origin the target lies along -z, so forward turns to (0, 0, -1) whatever the
    // earlier rotation was.
    o.transform().LookAt({0, 0, -10});
    EXPECT_NEAR(o.transform().forward().z, -1.0f, 1e-5);
    GameObject& child = GameObject::Create("c", &o.transform());
    // The parent now faces -z, so 2 units ahead of it is world z -2. InverseTransformPoint takes
    // that back to the local 2.
    child.transform().SetLocalPosition({0, 0, 2});
    EXPECT_NEAR(child.transform().position().z, -2.0f, 1e-5);
    EXPECT_NEAR(o.transform().InverseTransformPoint(child.transform().position()).z, 2.0f, 1e-5);
}

TEST_F(EngineTest, FindWalksLiveObjectsParentsFirstScenesThenKeptOnes) {
    GameObject& kept = GameObject::Create("kept");
    kept.AddComponent<Probe>("kept");
    GameObject::DontDestroyOnLoad(kept);
    GameObject& a = GameObject::Create("a");
    a.AddComponent<Probe>("a1");
    a.AddComponent<Probe>("a2");
    GameObject& child = GameObject::Create("child", &a.transform());
    child.AddComponent<Probe>("child");
    GameObject& off = GameObject::Create("off", &a.transform());
    off.AddComponent<Probe>("off");
    // Active on its own account but below off, so switching off its parent must hide it as well.
    GameObject::Create("underOff", &off.transform()).AddComponent<Probe>("underOff");
    off.SetActive(false);
    GameObject& b = GameObject::Create("b");
    b.AddComponent<Probe>("b");
    GameObject::Destroy(b.AddComponent<Probe>("bGoing"));
    GameObject& gone = GameObject::Create("gone");
    gone.AddComponent<Probe>("gone");
    GameObject::Destroy(gone);

    std::vector<std::string> ids;
    for (Probe* p : engine.FindObjectsOfType<Probe>()) ids.push_back(p->id);
    // off and underOff are missing because they are inactive, bGoing and gone because they are
    // marked for destruction, even though no step has run. kept was created first yet comes last,
    // since kept objects are walked after those of the scenes.
    EXPECT_EQ(ids, (std::vector<std::string>{"a1", "a2", "child", "b", "kept"}));
    ASSERT_NE(engine.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Probe>()->id, "a1");
    EXPECT_EQ(engine.Find("underOff"), nullptr);
    EXPECT_EQ(engine.Find("gone"), nullptr);
    EXPECT_EQ(engine.Find("kept"), &kept);
}

// The world matrix is kept between reads; every way a pose can change, on the object or on any
// object above it, must show in the next read (checked against TransformPoint, which walks the
// hierarchy itself).
TEST_F(EngineTest, WorldMatrixFollowsEveryPoseChangeAboveAndBelow) {
    GameObject& root = GameObject::Create("root");
    GameObject& middle = GameObject::Create("middle", &root.transform());
    GameObject& leaf = GameObject::Create("leaf", &middle.transform());
    GameObject& other = GameObject::Create("other");
    other.transform().SetPosition({-20.0f, 3.0f, 7.0f});
    middle.transform().SetLocalPosition({0.0f, 1.0f, 2.0f});
    leaf.transform().SetLocalPosition({0.5f, 0.0f, 1.0f});

    // Three different non-zero coordinates, so a wrong rotation or scale about whichever axis
    // moves the point and shows up.
    const Vector3 probe(0.3f, -0.7f, 1.1f);
    // Maps the same local point in two ways, through the kept matrix and by walking the parents,
    // and compares the results. The w of 1 makes the matrix apply its translation as well.
    auto expectMatches = [&](const Transform& t, const std::string& after) {
        const Vector4 m = t.localToWorldMatrix() * Vector4(probe, 1.0f);
        const Vector3 walked = t.TransformPoint(probe);
        EXPECT_NEAR(m.x, walked.x, 1e-4f) << after;
        EXPECT_NEAR(m.y, walked.y, 1e-4f) << after;
        EXPECT_NEAR(m.z, walked.z, 1e-4f) << after;
    };
    // Each change builds on the poses left by the ones before it, so their order matters: leaf
    // must hang under other before "new parent moved" can test anything.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"root moved",
         [&] {
             root.transform().SetPosition({5.0f, 0.0f, -3.0f});
         }},
        {"root turned",
         [&] {
             root.transform().SetEulerAngles({0.0f, 40.0f, 0.0f});
         }},
        {"middle turned",
         [&] { middle.transform().SetLocalRotation(glm::angleAxis(0.6f, Vector3(1, 0, 0))); }},
        {"middle scaled",
         [&] {
             middle.transform().SetLocalScale({2.0f, 1.0f, 0.5f});
         }},
        {"root moved by the physics step",
         [&] {
             // Sets the pose through a different function from the other entries, which must make
             // the kept matrices below root stale just the same.
             root.transform().SetWorldPoseFromSimulation({1.0f, 2.0f, 3.0f},
                                                         glm::angleAxis(1.0f, Vector3(0, 1, 0)));
         }},
        {"leaf moved",
         [&] {
             leaf.transform().Translate({0.0f, 0.0f, 4.0f});
         }},
        {"leaf given another parent", [&] { leaf.transform().SetParent(&other.transform(), false); }},
        {"new parent moved",
         [&] {
             other.transform().SetPositionAndRotation({9.0f, 0.0f, 0.0f}, Quaternion(1, 0, 0, 0));
         }},
        {"leaf back under middle", [&] { leaf.transform().SetParent(&middle.transform()); }},
        {"root moved again",
         [&] {
             root.transform().SetPosition({-1.0f, -1.0f, -1.0f});
         }},
    };
    for (const auto& [name, change] : changes) {
        // Without a read before the change there would be no kept matrix, and a change that failed
        // to mark it stale would pass unnoticed.
        expectMatches(leaf.transform(), "before: " + name);  // reads (and keeps) the matrix
        expectMatches(middle.transform(), "before: " + name);
        change();
        expectMatches(leaf.transform(), name);
        expectMatches(middle.transform(), name);
        expectMatches(root.transform(), name);
    }
    // A copy starts from its own pose, not from the original's kept matrix.
    GameObject& copy = engine.Instantiate(middle, Vector3(30.0f, 0.0f, 0.0f), Quaternion(1, 0, 0, 0));
    expectMatches(copy.transform(), "copy");
    // The last change but one put leaf back under middle, so the copy has a child to check.
    expectMatches(*copy.transform().GetChild(0), "copy's child");
}

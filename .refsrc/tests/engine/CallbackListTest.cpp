/*
 * Pins down the order, identity and lifetime rules of CallbackList and Delegate. Callbacks append
 * a line to one shared log, and a test compares that log with the exact sequence it expects, so a
 * missing, extra or misplaced call fails. The cases cover changes made while a dispatch is
 * running, removal by target and operation, destroyed targets, and what a cloned object inherits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Delegate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// Global so that member functions, lambdas and plain structs can all write to it. It keeps growing
// across dispatches, so tests clear it before checking a later one.
std::vector<std::string> g_calls;

// An engine component, so a list can notice that its target has been destroyed.
class Receiver : public Component {
    ENGINE_COMPONENT(Receiver)
public:
    std::string id = "r";
    void Hit(int v) { g_calls.push_back(id + ".Hit" + std::to_string(v)); }
    void Other(int v) { g_calls.push_back(id + ".Other" + std::to_string(v)); }
};

// A receiver that is not an engine object: identified by address only.
struct Plain {
    std::string id;
    void Hit(int v) { g_calls.push_back(id + ".Hit" + std::to_string(v)); }
};

struct CallbackListTest : ::testing::Test {
    Engine engine;
    void SetUp() override { g_calls.clear(); }
    Receiver& MakeReceiver(const std::string& id) {
        Receiver& r = GameObject::Create(id).AddComponent<Receiver>();
        r.id = id;
        return r;
    }
    static std::function<void(int)> Record(const std::string& id) {
        // The id is captured by value because the returned function outlives the argument.
        return [id](int v) { g_calls.push_back(id + std::to_string(v)); };
    }
};

}  // namespace

TEST_F(CallbackListTest, EditorWiredEntriesRunFirstThenListenersInTheOrderAdded) {
    CallbackList<int> list;
    list.Invoke(0);  // nothing registered: nothing happens
    // Run-time and wired entries are added alternately, so plain insertion order would give a
    // different log from the one expected.
    list.AddListener("run1", Record("run1:"));
    list.AddPersistent(nullptr, "wired1", Record("wired1:"));
    list.AddListener("run2", Record("run2:"));
    list.AddPersistent(nullptr, "wired2", Record("wired2:"));
    list.Invoke(7);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"wired1:7", "wired2:7", "run1:7", "run2:7"}));
    // Removing every run-time listener keeps the wiring.
    list.RemoveAllListeners();
    g_calls.clear();
    list.Invoke(8);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"wired1:8", "wired2:8"}));
}

TEST_F(CallbackListTest, ChangesDuringADispatchCountFromTheNextOne) {
    CallbackList<int> list;
    Receiver& a = MakeReceiver("a");
    Receiver& b = MakeReceiver("b");
    // Runs first and edits the list while the dispatch is under way. The first Invoke still
    // reaches b, which was registered when it began, and does not reach a.Other, which was not.
    list.AddListener("switch", [&](int) {
        list.RemoveListener(&b, &Receiver::Hit);  // b is already in this dispatch
        list.AddListener(&a, &Receiver::Other);   // a.Other joins the next one
    });
    list.AddListener(&b, &Receiver::Hit);
    list.Invoke(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Hit1"}));
    g_calls.clear();
    // Left in place, this listener would add a.Other again during the second dispatch.
    list.RemoveListener("switch");
    list.Invoke(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Other2"}));
}

TEST_F(CallbackListTest, ADispatchInsideADispatchSeesTheListAsItIsThen) {
    CallbackList<int> list;
    list.AddListener("outer", [&](int depth) {
        g_calls.push_back("outer" + std::to_string(depth));
        // Only depth 0 recurses, which ends the nesting after one level. The inner Invoke(1) finds
        // both outer and late; back in the outer dispatch late is not called, so no "late0"
        // appears.
        if (depth == 0) {
            list.AddListener("late", Record("late"));
            list.Invoke(1);
        }
    });
    list.Invoke(0);
    // The inner dispatch already has "late"; the outer one does not.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"outer0", "outer1", "late1"}));
}

TEST_F(CallbackListTest, RemovalMatchesTargetAndOperation) {
    CallbackList<int> list;
    Receiver& a = MakeReceiver("a");
    Receiver& b = MakeReceiver("b");
    Plain p{"p"};
    list.AddListener(&a, &Receiver::Hit);
    list.AddListener(&a, &Receiver::Other);
    list.AddListener(&b, &Receiver::Hit);
    list.AddListener(&p, &Plain::Hit);
    list.AddListener(&a, "lambda", Record("a-lambda"));
    // Never added: nothing changes.
    list.RemoveListener(&b, &Receiver::Other);
    list.RemoveListener(&a, "other-key");
    EXPECT_EQ(list.listenerCount(), 5u);
    // Each removal takes exactly its (target, operation).
    list.RemoveListener(&a, &Receiver::Hit);
    list.RemoveListener(&p, &Plain::Hit);
    list.RemoveListener(&a, "lambda");
    list.Invoke(3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Other3", "b.Hit3"}));
    // Through a base pointer it is still the same target.
    Component* base = &b;
    // The pointer type differs from the one used to add the entry, so the match has to rest on the
    // object itself. The operation is spelled out with CallbackOp::Method because the member
    // belongs to Receiver, not to Component.
    list.RemoveListener(base, CallbackOp::Method(&Receiver::Hit));
    g_calls.clear();
    list.Invoke(4);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Other4"}));
}

TEST_F(CallbackListTest, EntriesOfDestroyedTargetsAreSkipped) {
    CallbackList<int> list;
    Receiver& a = MakeReceiver("a");
    Receiver& b = MakeReceiver("b");
    list.AddListener(&a, &Receiver::Hit);
    list.AddPersistent(&b, &Receiver::Hit);
    list.AddListener(&b, "fn", Record("b-fn"));
    GameObject::Destroy(b.gameObject());
    // Destroy is followed by a step so that b is gone before the dispatch. Both of its entries
    // must then stay silent, the wired method and the lambda alike, even though the lambda never
    // touches b.
    engine.Step();
    list.Invoke(5);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Hit5"}));
    // The next change drops them.
    list.AddListener("x", Record("x"));
    // Left are a.Hit and x. The wired entry of b is not part of this number, which covers run-time
    // listeners only.
    EXPECT_EQ(list.listenerCount(), 2u);
}

TEST_F(CallbackListTest, ACallbackMayDestroyTheListItIsCalledFrom) {
    struct Holder {
        CallbackList<int> list;
    };
    auto* holder = new Holder;
    std::string seen;
    holder->list.AddListener("killer", [&, holder](int) {
        // The list goes away in the middle of its own dispatch. The next line still uses a
        // captured reference, and "after" has yet to run, so the dispatch must keep its callbacks
        // alive without relying on the list.
        delete holder;
        seen += "killed;";
    });
    holder->list.AddListener("after", [&](int) { seen += "after;"; });
    holder->list.Invoke(0);
    EXPECT_EQ(seen, "killed;after;");
}

TEST_F(CallbackListTest, InstantiatePointsWiredEntriesAtTheClone) {
    struct Button : Component {
        ENGINE_COMPONENT(Button)
    public:
        CallbackList<int> onClick;
    };
    // One wired entry points at a receiver inside the template and the other at an object outside
    // it. Cloning has to redirect the first to the matching child of the clone and leave the
    // second as it is.
    GameObject& tmpl = engine.CreateTemplate("Panel");
    GameObject& inner = GameObject::Create("inner", &tmpl.transform());
    Receiver& innerReceiver = inner.AddComponent<Receiver>();
    innerReceiver.id = "template";
    Receiver& outside = MakeReceiver("outside");
    Button& button = tmpl.AddComponent<Button>();
    button.onClick.AddPersistent(&innerReceiver, &Receiver::Hit);
    button.onClick.AddPersistent(&outside, &Receiver::Other);
    button.onClick.AddListener("runtime", Record("runtime"));

    GameObject& clone = engine.Instantiate(tmpl);
    // Renamed so the log shows which receiver was hit: an entry still pointing into the template
    // would record "template.Hit1".
    clone.transform().GetChild(0)->gameObject().GetComponent<Receiver>()->id = "clone";
    Button* cloned = clone.GetComponent<Button>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->onClick.persistentCount(), 2u);
    EXPECT_EQ(cloned->onClick.listenerCount(), 0u);  // run-time listeners stay with the original
    cloned->onClick.Invoke(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"clone.Hit1", "outside.Other1"}));
}

TEST_F(CallbackListTest, DelegateCallsInOrderAndRemovesTheLatestMatch) {
    Delegate<int> d;
    // A delegate converts to true only while something is subscribed, which the last line of the
    // test checks again after every entry is removed.
    EXPECT_FALSE(d);
    d.Invoke(0);  // nobody subscribed: nothing happens
    Receiver& a = MakeReceiver("a");
    d.AddListener(&a, &Receiver::Hit);
    d.AddListener("k", Record("k"));
    d.AddListener(&a, &Receiver::Hit);
    EXPECT_TRUE(d);
    // The same pair is subscribed twice, around "k". Taking the later one leaves a.Hit before k;
    // taking the earlier one would log k1 first.
    d.RemoveListener(&a, &Receiver::Hit);
    d.Invoke(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Hit1", "k1"}));
    // One removal takes one subscription, so the remaining a.Hit needs a second call.
    d.RemoveListener(&a, &Receiver::Hit);
    d.RemoveListener("k");
    EXPECT_FALSE(d);
}

TEST_F(CallbackListTest, DelegateDispatchWorksOnASnapshot) {
    Delegate<int> d;
    d.AddListener("first", [&](int v) {
        g_calls.push_back("first" + std::to_string(v));
        // "second" is removed before its turn but still runs, and "third" is added but waits,
        // because Invoke(1) works through the subscribers it started with.
        d.RemoveListener("second");
        d.AddListener("third", Record("third"));
    });
    d.AddListener("second", Record("second"));
    d.Invoke(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first1", "second1"}));
}

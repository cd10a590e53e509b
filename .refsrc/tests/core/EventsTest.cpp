/*
 * Exercises event channels, which keep a list of subscribers, and the listener components that
 * register on a channel while enabled and hand each payload to their own callbacks. A dispatch
 * thus travels from channel to listener to callback, and mostly ends in a small component that
 * records what arrived. The fixture supplies an engine, one integer channel and a helper that
 * builds a wired listener. Around that path the tests vary the moment of subscribing: toggling,
 * changes made in mid-dispatch, moving to another channel, scene unloads and copies of templates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/ByteGameEvent.h"
#include "core/events/DelegateChannel.h"
#include "core/events/FloatGameEvent.h"
#include "core/events/Int2GameEvent.h"
#include "core/events/IntGameEvent.h"
#include "core/events/SceneOperationEvent.h"
#include "core/events/SelectCarGameEvent.h"
#include "core/events/VoidGameEvent.h"
#include "core/listeners/CarPresetListener.h"
#include "core/listeners/Int2Listener.h"
#include "core/listeners/IntListener.h"
#include "core/listeners/SelectCarListener.h"
#include "core/listeners/VoidListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

using namespace engine;
using namespace Orrindale::Kestova::Events;
using namespace Orrindale::Kestova::EventListeners;

namespace events_test {

class Counter : public Component {
    ENGINE_COMPONENT(Counter)
public:
    std::string id;
    // Payloads in order of arrival, so a comparison shows a missed, repeated or reordered call,
    // not just a wrong last value.
    std::vector<int> got;
    void OnInt(int v) { got.push_back(v); }
};

// A delegate-form channel (the game's carry visual-tuning payloads).
class NumberEvent : public DelegateChannel<int> {
    ENGINE_ASSET(NumberEvent)
};

}  // namespace events_test

using namespace events_test;

namespace {

struct EventsTest : ::testing::Test {
    Engine engine;
    std::unique_ptr<IntGameEvent> channel = std::make_unique<IntGameEvent>();
    // Runs before the members are destroyed, so loaded assets are dropped while the engine still
    // exists.
    void TearDown() override { Resources::UnloadAll(); }

    // An object with a counter and an IntListener wired to it, as a scene would build it.
    std::pair<IntListener*, Counter*> MakeListener(const std::string& name) {
        GameObject& o = GameObject::Create(name);
        Counter& c = o.AddComponent<Counter>();
        c.id = name;
        // The new object is active, so the listener subscribes here, before its callback is wired
        // on the next line. A dispatch between the two would not reach the counter.
        IntListener& l = o.AddComponent<IntListener>(channel.get());
        // The counter is wired to the listener's own list, not to the channel's. The channel
        // therefore counts one subscriber per listener, however many callbacks that listener has.
        l.Callbacks.AddPersistent(&c, &Counter::OnInt);
        return {&l, &c};
    }
};

}  // namespace

TEST_F(EventsTest, DispatchWithoutSubscribersDoesNothing) {
    channel->Dispatch(1);
    NumberEvent numbers;
    // The delegate form exposes its list as Listeners, which tests false while it is empty;
    // Dispatch must accept that state.
    EXPECT_FALSE(numbers.Listeners);
    numbers.Dispatch(1);
    VoidGameEvent signal;
    signal.Dispatch();
}

TEST_F(EventsTest, BothFormsCallSubscribersInOrderWithThePayload) {
    Counter& a = GameObject::Create("a").AddComponent<Counter>();
    std::vector<std::string> order;
    channel->Callbacks.AddPersistent(nullptr, "wired",
                                     [&](int v) { order.push_back("wired" + std::to_string(v)); });
    channel->AddListener(&a, &Counter::OnInt);
    channel->AddListener("late", [&](int v) { order.push_back("late" + std::to_string(v)); });
    channel->Dispatch(4);
    // The counter subscribed between the two lambdas but does not write to this list, so its call
    // is checked separately through got.
    EXPECT_EQ(order, (std::vector<std::string>{"wired4", "late4"}));
    EXPECT_EQ(a.got, (std::vector<int>{4}));

    NumberEvent numbers;
    numbers.AddListener(&a, &Counter::OnInt);
    numbers.Dispatch(9);
    // Removal needs the same object and method that were added. After it the 10 is not delivered,
    // which leaves 4 from the first channel and 9 from this one.
    numbers.RemoveListener(&a, &Counter::OnInt);
    numbers.Dispatch(10);
    EXPECT_EQ(a.got, (std::vector<int>{4, 9}));

    Int2GameEvent pair;
    int sum = 0;
    pair.AddListener("sum", [&](int x, int y) { sum = x + y; });
    pair.Dispatch(3, 4);
    EXPECT_EQ(sum, 7);
}

TEST_F(EventsTest, ARelistenedComponentGetsEachLaterDispatchExactlyOnce) {
    auto [listener, counter] = MakeListener("l");
    channel->Dispatch(1);
    listener->gameObject().SetActive(false);
    channel->Dispatch(2);  // disabled objects receive nothing
    listener->gameObject().SetActive(true);
    // Switching the component off and on must drop the registration and add it once. If the old
    // one stayed behind, the 3 would be recorded twice.
    listener->SetEnabled(false);
    listener->SetEnabled(true);
    channel->Dispatch(3);
    EXPECT_EQ(counter->got, (std::vector<int>{1, 3}));
    // Looks at the list itself, which would also reveal a leftover registration that delivers
    // nothing.
    EXPECT_EQ(channel->Callbacks.listenerCount(), 1u);
}

TEST_F(EventsTest, RemovingWhatWasNeverAddedChangesNothing) {
    auto [listener, counter] = MakeListener("l");
    Counter& stranger = GameObject::Create("s").AddComponent<Counter>();
    // The method matches a wired one but the object does not; a removal that compared methods
    // alone could hit the wrong subscriber.
    channel->RemoveListener(&stranger, &Counter::OnInt);
    channel->RemoveListener(counter, &Counter::OnInt);  // the listener registered itself, not the counter
    channel->RemoveListener("no-such-key");
    channel->Dispatch(5);
    EXPECT_EQ(counter->got, (std::vector<int>{5}));
}

TEST_F(EventsTest, ASubscriberDisablingAnotherListenerDoesNotTakeItOutOfTheRunningDispatch) {
    auto [first, firstCounter] = MakeListener("first");
    auto [second, secondCounter] = MakeListener("second");
    // A plain copy, because C++17 lambdas cannot capture a structured binding such as second.
    IntListener* victim = second;
    // The first listener registered first, so this callback runs before the second one's turn in
    // the same dispatch. The second still gets the 1, and misses the 2.
    first->AddCallback("switch-off", [victim](int) { victim->gameObject().SetActive(false); });
    channel->Dispatch(1);
    channel->Dispatch(2);
    EXPECT_EQ(firstCounter->got, (std::vector<int>{1, 2}));
    EXPECT_EQ(secondCounter->got, (std::vector<int>{1}));
    // And one enabled during a dispatch joins from the next one.
    first->RemoveCallback("switch-off");
    first->AddCallback("switch-on", [victim](int) { victim->gameObject().SetActive(true); });
    channel->Dispatch(3);
    channel->Dispatch(4);
    // The 3 is missing because the listener was enabled while that dispatch was running. During
    // the 4 the callback activates an object that is already active, which must not register it
    // again.
    EXPECT_EQ(secondCounter->got, (std::vector<int>{1, 4}));
}

TEST_F(EventsTest, ChannelsAreSharedAssetsThatOutliveScenes) {
    Resources::SetRoot(std::string(KESTOVA_TEST_DATA_DIR) + "/resources");
    IntGameEvent* onCoins = Resources::Load<IntGameEvent>("Events/OnCoins");
    ASSERT_NE(onCoins, nullptr);
    int seen = 0;
    onCoins->AddListener("hud", [&](int v) { seen = v; });
    engine.RegisterScene("Results", [&](Scene&) {
        GameObject& o = GameObject::Create("results");
        Counter& c = o.AddComponent<Counter>();
        // Built inside the scene's callback, so the object belongs to that scene and is destroyed
        // when the next one loads, while the channel it points to is an asset and stays.
        o.AddComponent<IntListener>(onCoins).Callbacks.AddPersistent(&c, &Counter::OnInt);
    });
    engine.RegisterScene("Menu", [](Scene&) {});
    engine.LoadScene("Results");
    // One is the lambda added in code, the other the scene's listener.
    EXPECT_EQ(onCoins->Callbacks.listenerCount(), 2u);
    engine.LoadScene("Menu");
    // The scene's listener left with its scene; the one added in code stays.
    EXPECT_EQ(Resources::Load<IntGameEvent>("Events/OnCoins"), onCoins);
    EXPECT_EQ(onCoins->Callbacks.listenerCount(), 1u);
    // Also shows that the list holds no pointer to the destroyed listener, which this call would
    // otherwise follow.
    onCoins->Dispatch(120);
    EXPECT_EQ(seen, 120);
}

TEST_F(EventsTest, SetEventMovesALiveSubscription) {
    auto [listener, counter] = MakeListener("l");
    IntGameEvent other;
    // The listener is enabled, so changing its channel has to leave the old list and join the new
    // one at once: the 1 is lost and the 2 arrives.
    listener->SetEvent(&other);
    channel->Dispatch(1);
    other.Dispatch(2);
    EXPECT_EQ(counter->got, (std::vector<int>{2}));
    EXPECT_EQ(channel->Callbacks.listenerCount(), 0u);

    // A listener made without a channel (a development build reports it) subscribes once it gets one.
    LogCapture quiet;
    GameObject& o = GameObject::Create("late");
    Counter& c = o.AddComponent<Counter>();
    IntListener& late = o.AddComponent<IntListener>();
    late.Callbacks.AddPersistent(&c, &Counter::OnInt);
    // The component is already awake and enabled by now, so no later enabling would subscribe it;
    // SetEvent has to do so itself.
    late.SetEvent(channel.get());
    channel->Dispatch(3);
    EXPECT_EQ(c.got, (std::vector<int>{3}));
}

TEST_F(EventsTest, AnInstantiatedListenerSubscribesAndCallsItsOwnCopy) {
    GameObject& tmpl = engine.CreateTemplate("Coin");
    Counter& c = tmpl.AddComponent<Counter>();
    // The callback points at the template's own counter. Instantiating must redirect it to the
    // counter in each copy, or all copies would report to the template.
    tmpl.AddComponent<IntListener>(channel.get()).Callbacks.AddPersistent(&c, &Counter::OnInt);
    EXPECT_EQ(channel->Callbacks.listenerCount(), 0u);  // templates never wake
    GameObject& a = engine.Instantiate(tmpl);
    GameObject& b = engine.Instantiate(tmpl);
    channel->Dispatch(6);
    // Stays empty because the template never subscribed and neither copy calls back into it.
    EXPECT_TRUE(c.got.empty());
    EXPECT_EQ(a.GetComponent<Counter>()->got, (std::vector<int>{6}));
    EXPECT_EQ(b.GetComponent<Counter>()->got, (std::vector<int>{6}));
}

TEST_F(EventsTest, CarChannelsCarryTheCarByPointer) {
    // The car classes are only declared here; the channels need no more.
    SelectCarGameEvent select;
    // Start values that differ from the dispatched 2 and 7, so a callback that never ran is
    // noticed.
    int index = -1, total = -1;
    ::CarPreset* car = reinterpret_cast<::CarPreset*>(this);  // any address stands for a car
    ::CarPreset* received = nullptr;
    GameObject& o = GameObject::Create("menu");
    SelectCarListener& l = o.AddComponent<SelectCarListener>(&select);
    l.AddCallback("label", [&](::CarPreset* p, int i, int n) { received = p, index = i, total = n; });
    select.Dispatch(car, 2, 7);
    EXPECT_EQ(received, car);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(total, 7);

    // This channel carries the CarPreset of the Data namespace, a different type from the global
    // one above.
    CarPresetGameEvent unlocked;
    int calls = 0;
    o.AddComponent<CarPresetListener>(&unlocked).AddCallback(
        "count", [&](Orrindale::Kestova::Data::CarPreset*) { ++calls; });
    // A null pointer is an ordinary payload: the subscriber is still called, and must cope with
    // null itself.
    unlocked.Dispatch(nullptr);
    EXPECT_EQ(calls, 1);

    ByteGameEvent day;
    FloatGameEvent progress;
    SceneOperationEvent ready;
    std::uint8_t d = 0;
    float f = 0;
    std::shared_ptr<AsyncOperation> op;
    day.AddListener("d", [&](std::uint8_t v) { d = v; });
    progress.AddListener("f", [&](float v) { f = v; });
    // The payload comes by reference to a shared pointer; copying it gives the subscriber its own
    // share of the operation.
    ready.AddListener("op", [&](const std::shared_ptr<AsyncOperation>& v) { op = v; });
    day.Dispatch(6);
    progress.Dispatch(0.5f);
    auto loading = std::make_shared<AsyncOperation>();
    ready.Dispatch(loading);
    EXPECT_EQ(d, 6);
    EXPECT_FLOAT_EQ(f, 0.5f);
    EXPECT_EQ(op, loading);
}

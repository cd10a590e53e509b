// The engine's run-time services: found by the interface they were provided for, gone with their
// owner or their engine, never left behind for the next engine.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"

namespace engine {

// ServicesOtherFile.cpp: the value of that file's own private State, kept in `services`.
int& OtherFileState(Services& services);

namespace {

struct Weather {
    virtual ~Weather() = default;
    virtual int Rain() const = 0;
};
struct Clock {
    virtual ~Clock() = default;
    virtual int Hour() const = 0;
};

// Holds a plain value and is not a component, so the tests can provide it without an owner, by
// reference or through a shared pointer.
struct FixedWeather : Weather {
    explicit FixedWeather(int rain) : rain(rain) {}
    int Rain() const override { return rain; }
    int rain;
};

// A component behind two interfaces: each must come back at its own address.
class WeatherStation : public Component, public Clock, public Weather {
public:
    int Hour() const override { return 7; }
    int Rain() const override { return 3; }
};

// Default-constructible, as Get needs when nothing was provided. A value other than 1 therefore
// shows that a test has touched the instance.
struct Counters {
    int laps = 1;
};

// Private state of this file; ServicesOtherFile.cpp has a struct of the same name.
struct State {
    int value = 1;
};

TEST(Services, FindsWhatWasProvidedByItsInterfaceOnly) {
    Engine engine;
    EXPECT_EQ(engine.Services().Find<Weather>(), nullptr);
    FixedWeather dry(0);
    engine.Services().Provide<Weather>(dry);
    EXPECT_EQ(engine.Services().Find<Weather>(), &dry);
    // The key is the type named in the Provide call, not the dynamic type of the object, so the
    // concrete class finds nothing.
    EXPECT_EQ(engine.Services().Find<FixedWeather>(), nullptr) << "looked up by the type it was provided as";
    EXPECT_EQ(engine.Services().Find<Clock>(), nullptr);
    EXPECT_EQ(FindService<Weather>(), &dry) << "the current engine's";
}

TEST(Services, AComponentBehindSeveralInterfacesIsFoundThroughEach) {
    Engine engine;
    auto& station = GameObject::Create("Station").AddComponent<WeatherStation>();
    // The first argument converts to the Weather part of the station and the second names the
    // component that owns the entry. With several bases the Clock and Weather parts lie at
    // different addresses, so each lookup has to return the pointer stored for its own interface.
    engine.Services().Provide<Weather>(station, &station);
    engine.Services().Provide<Clock>(station, &station);
    ASSERT_NE(engine.Services().Find<Weather>(), nullptr);
    ASSERT_NE(engine.Services().Find<Clock>(), nullptr);
    EXPECT_EQ(engine.Services().Find<Weather>()->Rain(), 3);
    EXPECT_EQ(engine.Services().Find<Clock>()->Hour(), 7);
    EXPECT_EQ(engine.Services().OwnerOf<Clock>(), &station);
}

TEST(Services, AnOwnedServiceGoesWithItsOwner) {
    Engine engine;
    GameObject& object = GameObject::Create("Station");
    auto& station = object.AddComponent<WeatherStation>();
    engine.Services().Provide<Weather>(station, &station);
    GameObject::Destroy(object);
    EXPECT_EQ(engine.Services().Find<Weather>(), &station) << "destroy is deferred to the end of the frame";
    engine.Step();
    EXPECT_EQ(engine.Services().Find<Weather>(), nullptr);
    // The owner record has to go together with the service, or it would point to a destroyed
    // component.
    EXPECT_EQ(engine.Services().OwnerOf<Weather>(), nullptr);
}

TEST(Services, ALaterProviderReplacesAndWithdrawingTheOldOneLeavesIt) {
    Engine engine;
    FixedWeather first(1), second(2);
    engine.Services().Provide<Weather>(first);
    engine.Services().Provide<Weather>(second);
    EXPECT_EQ(engine.Services().Find<Weather>(), &second);
    // Withdraw takes the provider as well as the type. `first` is no longer the current entry, so
    // this call changes nothing.
    engine.Services().Withdraw<Weather>(first);
    EXPECT_EQ(engine.Services().Find<Weather>(), &second) << "a stale provider cannot withdraw a newer one";
    engine.Services().Withdraw<Weather>(second);
    EXPECT_EQ(engine.Services().Find<Weather>(), nullptr);
}

TEST(Services, AKeptServiceLivesUntilReplacedOrTheEngineGoes) {
    // Weak pointers outlive the engine's block and watch both objects without keeping them alive.
    std::weak_ptr<FixedWeather> replaced, last;
    {
        Engine engine;
        auto a = std::make_shared<FixedWeather>(1);
        replaced = a;
        // Moving the pointer in leaves the registry with the only strong reference. If the test
        // kept its own copy, the expiry checks below could not succeed.
        engine.Services().Provide<Weather>(std::move(a));
        EXPECT_FALSE(replaced.expired()) << "the registry keeps it";
        auto b = std::make_shared<FixedWeather>(2);
        last = b;
        engine.Services().Provide<Weather>(std::move(b));
        EXPECT_TRUE(replaced.expired());
        EXPECT_EQ(engine.Services().Find<Weather>()->Rain(), 2);
    }
    EXPECT_TRUE(last.expired());
}

TEST(Services, GetMakesDefaultsOnceAndPrefersWhatWasProvided) {
    Engine engine;
    Counters& made = engine.Services().Get<Counters>();
    EXPECT_EQ(made.laps, 1);
    made.laps = 3;
    EXPECT_EQ(engine.Services().Get<Counters>().laps, 3) << "the same state on every call";
    // What Get made is registered like a provided service, so Find returns the same object instead
    // of null.
    EXPECT_EQ(engine.Services().Find<Counters>(), &made);

    auto provided = std::make_shared<Counters>();
    provided->laps = 5;
    engine.Services().Provide<Counters>(provided);
    // Comparing addresses proves that Get returns the provided object itself, not a copy with the
    // same 5 laps.
    EXPECT_EQ(&engine.Services().Get<Counters>(), provided.get());
}

TEST(Services, ANewEngineStartsWithNone) {
    FixedWeather wet(9);
    {
        Engine first;
        first.Services().Provide<Weather>(wet);
        first.Services().Get<Counters>().laps = 4;
        // The render settings belong to the current engine too. Both values are moved off their
        // defaults here, so the second engine would show anything carried over.
        RenderSettings::Current().fog = true;
        RenderSettings::Current().fogEndDistance = 55.0f;
    }
    EXPECT_EQ(FindService<Weather>(), nullptr) << "no engine, no services";
    Engine second;
    EXPECT_EQ(second.Services().Find<Weather>(), nullptr);
    EXPECT_EQ(second.Services().Get<Counters>().laps, 1);
    EXPECT_FALSE(RenderSettings::Current().fog);
    EXPECT_FLOAT_EQ(RenderSettings::Current().fogEndDistance, 300.0f);
}

// A component may withdraw itself in OnDestroy while the engine tears down its scenes.
class SelfWithdrawing : public Component, public Weather {
public:
    int Rain() const override { return 0; }
    // The component is both the provider, through its Weather base, and the owner of the entry.
    void Awake() override { Engine::Current().Services().Provide<Weather>(*this, this); }
    void OnDestroy() override {
        // Relies on the engine still being current, with its services intact, while its components
        // are being destroyed.
        Services& services = Engine::Current().Services();
        seen->foundItself = services.Find<Weather>() == this;
        services.Withdraw<Weather>(*this);
        seen->goneAfter = services.Find<Weather>() == nullptr;
    }
    struct Seen {
        bool foundItself = false, goneAfter = false;
    };
    // Shared so that the findings outlive the component, which is gone by the time the test reads
    // them.
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();
};

TEST(Services, WithdrawingWhileTheEngineGoesIsSafe) {
    auto engine = std::make_unique<Engine>();
    // The pointer is copied out before the reset, because the component that holds it dies with
    // the engine.
    std::shared_ptr<SelfWithdrawing::Seen> seen =
        GameObject::Create("Self").AddComponent<SelfWithdrawing>().seen;
    engine.reset();
    EXPECT_TRUE(seen->foundItself) << "still provided when its OnDestroy runs";
    EXPECT_TRUE(seen->goneAfter);
}

TEST(Services, PrivateTypesOfOneNameInTwoFilesAreTwoServices) {
    // A registry works on its own, without an engine. Both files' types are called State, so one
    // keyed by the bare type name would hand the same entry to both.
    Services services;
    State& mine = services.Get<State>();
    int& other = OtherFileState(services);
    EXPECT_EQ(mine.value, 1);
    EXPECT_EQ(other, 2);
    // Writing through one reference and reading the other shows separate storage, not just
    // different starting values.
    other = 5;
    EXPECT_EQ(mine.value, 1);
    EXPECT_EQ(&OtherFileState(services), &other);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A tool that holds its services on an engine of its own inside a running game must leave the
// game's engine, and its services, current when it is done.
TEST(Services, AnEngineMadeInsideAnotherHandsBackToItWhenItGoes) {
    // Created before the engines, because the expected warning is logged while a second one is
    // being constructed.
    LogCapture log;
    Engine outer;
    FixedWeather dry(0);
    outer.Services().Provide<Weather>(dry);
    {
        Engine inner;
        EXPECT_EQ(Engine::TryCurrent(), &inner);
        EXPECT_EQ(FindService<Weather>(), nullptr) << "the inner engine's own services";
    }
    EXPECT_EQ(Engine::TryCurrent(), &outer);
    EXPECT_EQ(FindService<Weather>(), &dry);
    EXPECT_TRUE(log.Contains(LogType::Warning, "A second engine was created; the newest one is current."));

    // Out of order: the older one goes first; the newer stays current, and once it goes none is.
    auto older = std::make_unique<Engine>();
    auto newer = std::make_unique<Engine>();
    older.reset();
    EXPECT_EQ(Engine::TryCurrent(), newer.get());
    newer.reset();
    // `outer` has been alive all along, so it becomes current again once both later engines are
    // gone.
    EXPECT_EQ(Engine::TryCurrent(), &outer);
}

}  // namespace
}  // namespace engine

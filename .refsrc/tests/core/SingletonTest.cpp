#include <gtest/gtest.h>

#include <string>

#include "core/Singleton.h"
#include "core/framework/Singleton.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace singleton_test {

// A one-per-game service of the base library.
class Service : public Orrindale::Singleton<Service> {
    ENGINE_COMPONENT(Service)
public:
    int startUps = 0;
    void Awake() override {
        Singleton::Awake();
        if (IsDuplicate) return;
        ++startUps;
    }
};

// A car-framework singleton.
class Rig : public ::Singleton<Rig> {
    ENGINE_COMPONENT(Rig)
public:
    static inline int awakenings = 0;
    void AwakeSingleton() override { ++awakenings; }
};

struct Marker : Component {};

}  // namespace singleton_test

using namespace singleton_test;

namespace {
struct SingletonTest : ::testing::Test {
    Engine engine;
    void SetUp() override { Rig::awakenings = 0; }
};
}  // namespace

TEST_F(SingletonTest, GetInstanceCreatesOneNamedAfterTheTypeAndKeepsIt) {
    Service* s = Service::GetInstance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject().name(), "singleton_test::Service");
    EXPECT_FALSE(s->IsDuplicate);
    EXPECT_EQ(s->startUps, 1);
    EXPECT_EQ(Service::GetInstance(), s);
    EXPECT_EQ(engine.FindObjectsOfType<Service>().size(), 1u);
    // It survives scene changes.
    engine.RegisterScene("Next", [](Scene&) {});
    engine.LoadScene("Next");
    EXPECT_EQ(Service::GetInstance(), s);
}

TEST_F(SingletonTest, ASecondCopyMarksItselfDuplicateAndRemovesItsObject) {
    Service& first = GameObject::Create("first").AddComponent<Service>();
    GameObject& other = GameObject::Create("second");
    other.AddComponent<Marker>();
    Service& second = other.AddComponent<Service>();
    EXPECT_FALSE(first.IsDuplicate);
    EXPECT_TRUE(second.IsDuplicate);
    EXPECT_EQ(second.startUps, 0);
    Ref<GameObject> otherRef(other);
    engine.Step();
    EXPECT_FALSE(otherRef);  // the whole object went, not only the component
    EXPECT_EQ(Service::GetInstance(), &first);
}

TEST_F(SingletonTest, CopiesPlacedInAReloadedSceneRemoveThemselves) {
    engine.RegisterScene("Menu", [](Scene&) {
        GameObject::Create("service-a").AddComponent<Service>();
        GameObject::Create("service-b").AddComponent<Service>();
    });
    engine.LoadScene("Menu");
    engine.Step();
    std::vector<Service*> live = engine.FindObjectsOfType<Service>();
    ASSERT_EQ(live.size(), 1u);
    Service* instance = Service::GetInstance();
    EXPECT_EQ(live[0], instance);
    EXPECT_EQ(instance->gameObject().name(), "service-a");
    // Loading the scene again brings two more copies; the instance from before stays.
    engine.LoadScene("Menu");
    engine.Step();
    live = engine.FindObjectsOfType<Service>();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0], instance);
    EXPECT_EQ(instance->startUps, 1);
}

TEST_F(SingletonTest, CarFrameworkCopyLosesOnlyItsSingletonComponent) {
    EXPECT_EQ(Rig::Instance(), nullptr);  // never creates one
    Rig& first = GameObject::Create("first").AddComponent<Rig>();
    EXPECT_EQ(Rig::Instance(), &first);
    GameObject& other = GameObject::Create("second");
    other.AddComponent<Marker>();
    Ref<Rig> second(other.AddComponent<Rig>());
    engine.Step();
    EXPECT_EQ(Rig::awakenings, 1);
    EXPECT_FALSE(second);
    EXPECT_EQ(engine.Find("second"), &other);
    EXPECT_NE(other.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(Rig::Instance(), &first);
}

TEST_F(SingletonTest, CarFrameworkInstanceFollowsItsSceneUnlessKept) {
    engine.RegisterScene("A", [](Scene&) {});
    engine.RegisterScene("B", [](Scene&) {});
    engine.LoadScene("A");
    GameObject& kept = GameObject::Create("kept");
    kept.SetActive(false);  // so the flag is set before it wakes, as the editor does
    kept.AddComponent<Rig>().dontDestroyOnLoad = true;
    kept.SetActive(true);
    Rig* rig = Rig::Instance();
    ASSERT_NE(rig, nullptr);
    engine.LoadScene("B");
    EXPECT_EQ(Rig::Instance(), rig);

    // Destroyed, it reads null; the next one to wake takes over.
    GameObject::Destroy(kept);
    engine.Step();
    EXPECT_EQ(Rig::Instance(), nullptr);
    Rig& next = GameObject::Create("next").AddComponent<Rig>();
    EXPECT_EQ(Rig::Instance(), &next);
    engine.LoadScene("A");
    EXPECT_EQ(Rig::Instance(), nullptr);  // not kept: it went with its scene
    EXPECT_EQ(Rig::awakenings, 2);
}

// Both kinds belong to the engine they woke in: a new engine has none until one wakes there, even
// when the old one was kept across scene loads.
TEST(SingletonEngines, ANewEngineStartsWithNoInstanceOfEitherKind) {
    {
        Engine first;
        Service::GetInstance();
        GameObject& rig = GameObject::Create("rig");
        rig.SetActive(false);
        rig.AddComponent<Rig>().dontDestroyOnLoad = true;
        rig.SetActive(true);
        ASSERT_NE(Rig::Instance(), nullptr);
    }
    Engine second;
    EXPECT_EQ(Rig::Instance(), nullptr);
    EXPECT_TRUE(second.FindObjectsOfType<Service>().empty());
    Service* made = Service::GetInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->startUps, 1) << "made afresh in this engine";
    EXPECT_EQ(second.FindObjectsOfType<Service>().size(), 1u);
}

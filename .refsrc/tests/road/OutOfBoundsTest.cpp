// The out-of-bounds volume under a track: its box from the track's extent, and what it reports.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "RoadFixture.h"
#include "car/RaceLink.h"
#include "car/input/UserControl.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "road/OutOfBounds.h"
#include "road/TrackBounds.h"
#include "road/Utils.h"

using namespace road_test;
using Orrindale::Kestova::OutOfBounds;
using Orrindale::Kestova::TrackBounds;

namespace {

// The race as the volume sees it: whether it is paused, and hearing about the player's fall.
struct TestRace : RaceLink {
    std::function<bool()> paused;
    int reports = 0;
    bool InPause() const override { return paused ? paused() : RaceLink::InPause(); }
    void PlayerOutOfBounds() override { ++reports; }
};

class OutOfBoundsVolume : public testing::Test {
protected:
    void SetUp() override {
        road.engine.Services().Provide<RaceLink>(race);
        road.AddStraightRow({100.0f, 50.0f, 100.0f});
        road.Build(60.0f);
        road.track->min = Vector3(-10.0f, -2.0f, 0.0f);
        road.track->max = Vector3(10.0f, 6.0f, 250.0f);

        engine::GameObject& object = engine::GameObject::Create("Out of bounds");
        trigger = &object.AddComponent<engine::BoxCollider>();
        trigger->SetIsTrigger(true);
        volume = &object.AddComponent<OutOfBounds>();
        volume->trigger = trigger;
        bounds = &object.AddComponent<TrackBounds>();
        bounds->track = road.track;
        bounds->trigger = trigger;
        bounds->expansion = Vector3(40.0f, 20.0f, 60.0f);
        bounds->offset = Vector3(1.0f, -3.0f, 2.0f);
        Frames(1);  // TrackBounds sizes the box when it starts
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) road.engine.Step(0.02f);
    }
    // A body dropped from above the road, falling into the volume.
    engine::GameObject& Drop(const char* name, bool player) {
        engine::GameObject& car = engine::GameObject::Create(name);
        car.transform().SetPosition(Vector3(0.0f, 2.0f, 50.0f));
        engine::GameObject& body = engine::GameObject::Create("Body", &car.transform());
        body.AddComponent<engine::BoxCollider>().SetSize(Vector3(1.8f, 1.2f, 4.2f));
        car.AddComponent<engine::Rigidbody>();
        if (player) car.AddComponent<UserControl>();
        return car;
    }

    RoadFixture road;
    engine::BoxCollider* trigger = nullptr;
    OutOfBounds* volume = nullptr;
    TrackBounds* bounds = nullptr;
    std::shared_ptr<TestRace> race = std::make_shared<TestRace>();
    const int& reports = race->reports;
};

}  // namespace

TEST_F(OutOfBoundsVolume, CoversTheTrackAndHangsBelowTheMiddleOfItsHeights) {
    // Size: the extent plus the expansion; the top face at the middle height (2) plus offset.y.
    EXPECT_EQ(trigger->size(), Vector3(60.0f, 28.0f, 310.0f));
    EXPECT_EQ(trigger->center(), Vector3(1.0f, -15.0f, 127.0f));
    EXPECT_FLOAT_EQ(trigger->center().y + trigger->size().y * 0.5f, -1.0f);
    EXPECT_TRUE(volume->Contains(Vector3(25.0f, -1.5f, -20.0f)));
    EXPECT_FALSE(volume->Contains(Vector3(0.0f, -0.5f, 100.0f)));   // above the top face
    EXPECT_FALSE(volume->Contains(Vector3(40.0f, -5.0f, 100.0f)));  // beyond the side
}

TEST_F(OutOfBoundsVolume, TheBoxIsWorkedOutInTheVolumesOwnFrame) {
    // Turned a quarter round and scaled: the track's extent is measured along the object's axes.
    engine::GameObject& object = engine::GameObject::Create("Turned");
    object.transform().SetRotation(engine::Quaternion(glm::radians(Vector3(0.0f, 90.0f, 0.0f))));
    object.transform().SetLocalScale(Vector3(2.0f));
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    auto& turned = object.AddComponent<TrackBounds>();
    turned.track = road.track;
    turned.trigger = &box;
    turned.Apply();
    // World x (20 m wide) runs along local z, world z (250 m long) along local x; scale halves both.
    EXPECT_NEAR(box.size().x, 125.0f, 1e-3f);
    EXPECT_NEAR(box.size().y, 4.0f, 1e-3f);
    EXPECT_NEAR(box.size().z, 10.0f, 1e-3f);
}

TEST_F(OutOfBoundsVolume, ReportsThePlayersCarFallingInWhileTheRaceRuns) {
    engine::GameObject& traffic = Drop("Traffic", false);
    Frames(60);
    EXPECT_TRUE(volume->Contains(traffic.transform().position()));
    EXPECT_EQ(reports, 0);  // only the player's car counts

    Drop("Player", true);
    Frames(60);
    EXPECT_EQ(reports, 1);
}

TEST_F(OutOfBoundsVolume, StaysSilentWhileTheRaceIsPaused) {
    bool revivePending = true;
    race->paused = [&] { return revivePending; };
    Drop("Player", true);
    Frames(60);
    EXPECT_EQ(reports, 0);
    // Entry happened while paused: it is not reported afterwards either.
    revivePending = false;
    Frames(20);
    EXPECT_EQ(reports, 0);
}

TEST(RoadUtils, ThePlayerIsWhatCarriesThePlayersInputComponent) {
    engine::Engine engine;
    engine::GameObject& car = engine::GameObject::Create("Car");
    car.AddComponent<UserControl>();
    engine::GameObject& wheelArch = engine::GameObject::Create("Arch", &car.transform());
    auto& own = wheelArch.AddComponent<engine::BoxCollider>();
    engine::GameObject& other = engine::GameObject::Create("Traffic");
    auto& traffic = other.AddComponent<engine::BoxCollider>();
    EXPECT_TRUE(Orrindale::Kestova::Utils::IsPlayer(own));
    EXPECT_FALSE(Orrindale::Kestova::Utils::IsPlayer(traffic));
}

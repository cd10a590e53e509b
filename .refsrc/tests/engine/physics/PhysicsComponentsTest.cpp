/*
 * Builds small scenes from GameObjects with colliders and rigid bodies, steps an Engine through
 * them and checks transforms, callbacks and queries. Recorder components log the contact and
 * trigger calls that the engine delivers, and other small components act from inside a callback or
 * a FixedUpdate. Scenes are made through static calls that name no engine, so a test that declares
 * its own Engine creates its objects after it and steps that one. Expected values follow from the
 * geometry and the step time, with tolerances for the solver.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "fixtures/physics/TestVehicle.h"

namespace {

using namespace engine;

// Writes down every contact and trigger call it gets.
class Recorder : public Component {
public:
    // Collision callbacks fill collision and leave other null, and trigger callbacks do the
    // reverse, so look at what before using either.
    struct Entry {
        std::string what;
        Collision collision;
        Collider* other = nullptr;
    };
    // Entries stand in order of arrival, so log[0] is the first call received. The Collision is
    // stored by value and can be read after the step, while other is a plain pointer that is good
    // only as long as its collider lives.
    std::vector<Entry> log;
    // Matches the whole text, so "enter" does not count "trigger enter".
    int Count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : log) n += e.what == what ? 1 : 0;
        return n;
    }
    void OnCollisionEnter(const Collision& c) override { log.push_back({"enter", c, nullptr}); }
    void OnCollisionExit(const Collision& c) override { log.push_back({"exit", c, nullptr}); }
    void OnTriggerEnter(Collider& other) override { log.push_back({"trigger enter", {}, &other}); }
    void OnTriggerExit(Collider& other) override { log.push_back({"trigger exit", {}, &other}); }
};

class PhysicsComponentsTest : public ::testing::Test {
protected:
    // One call of 0.02 s matches a physics step at 50 steps a second, so Frames(50) is one second
    // of simulated time.
    void Frames(int steps) {
        for (int i = 0; i < steps; ++i) engine.Step(0.02f);
    }
    // The box is 1 m high and centred at y -0.5, which puts its top at y 0. It has no Rigidbody
    // and therefore stays put as a static collider.
    GameObject& Ground(const std::string& name = "Ground") {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(Vector3(0, -0.5f, 0));
        g.AddComponent<BoxCollider>().SetSize(Vector3(40, 1, 40));
        return g;
    }
    // The collider keeps its default size of 1 m a side, so a crate at rest on Ground has its
    // centre at y 0.5.
    GameObject& Crate(const Vector3& at, const std::string& name = "Crate") {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>();
        o.AddComponent<Rigidbody>();
        return o;
    }

    Engine engine;
};

TEST_F(PhysicsComponentsTest, AFallingCrateMovesItsTransformAndComesToRest) {
    Ground();
    GameObject& crate = Crate(Vector3(0, 3, 0));
    // Ten steps are 0.2 s, in which free fall covers about 0.2 m, from y 3 to roughly 2.8.
    Frames(10);
    EXPECT_LT(crate.transform().position().y, 2.9f);
    // The remaining fall takes well under a second of these three, which leaves time to settle and
    // fall asleep.
    Frames(150);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.01f);
    EXPECT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(PhysicsComponentsTest, SettingTheTransformTeleportsTheBody) {
    Ground();
    GameObject& crate = Crate(Vector3(0, 0.5f, 0));
    Rigidbody& rb = *crate.GetComponent<Rigidbody>();
    Frames(5);
    crate.transform().SetPositionAndRotation(Vector3(7, 10, 0), Quaternion(1, 0, 0, 0));
    Frames(1);
    EXPECT_NEAR(rb.position().x, 7.0f, 1e-4f);
    EXPECT_GT(rb.position().y, 9.9f);
    EXPECT_LT(rb.position().y, 10.0f);  // and fell from there during the step
    // Moving a parent moves the body too.
    GameObject& holder = GameObject::Create("Holder");
    // The holder still stands at the origin here, so the crate's z goes from 0 to 20 with the move
    // that follows. Just z is compared because the crate keeps falling.
    crate.transform().SetParent(&holder.transform());
    holder.transform().SetPosition(Vector3(0, 0, 20));
    Frames(1);
    EXPECT_NEAR(rb.position().z, 20.0f, 1e-3f);
}

TEST_F(PhysicsComponentsTest, CollidersOnChildObjectsFormOneBody) {
    GameObject& car = GameObject::Create("Car");
    car.transform().SetPosition(Vector3(0, 0, 10));
    Rigidbody& rb = car.AddComponent<Rigidbody>();
    // Without gravity the car stays at y 0, where the rays below expect it.
    rb.SetUseGravity(false);
    GameObject& cabin = GameObject::Create("Cabin", &car.transform());
    cabin.transform().SetLocalPosition(Vector3(0, 1, 0));
    BoxCollider& cabinBox = cabin.AddComponent<BoxCollider>();
    GameObject& nose = GameObject::Create("Nose", &car.transform());
    nose.transform().SetLocalPosition(Vector3(0, 0, 2));
    nose.transform().SetLocalScale(Vector3(2, 1, 1));
    BoxCollider& noseBox = nose.AddComponent<BoxCollider>();
    EXPECT_EQ(cabinBox.attachedRigidbody(), &rb);
    EXPECT_EQ(noseBox.attachedRigidbody(), &rb);
    // Asks the physics world itself, so the link between collider and body is checked there and
    // not just on the components.
    EXPECT_EQ(PhysicsSystem::Current()->world().GetColliderBody(noseBox.colliderId()), rb.bodyId());

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), hit, 20.0f));
    EXPECT_EQ(hit.collider(), &cabinBox);
    EXPECT_EQ(hit.rigidbody(), &rb);
    // The cabin's centre is at z 10 and its half depth is 0.5, so a ray from z 0 meets it at 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // The nose is scaled to 2 m wide.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.9f, 0, 0), Vector3(0, 0, 1), hit, 20.0f));
    // At x 0.9 the ray would pass an unscaled nose, whose half width is 0.5. At y 0 it also runs
    // below the cabin, which spans y 0.5 to 1.5.
    EXPECT_EQ(hit.collider(), &noseBox);
    EXPECT_NEAR(noseBox.bounds().extents.x, 1.0f, 1e-3f);

    // Turning the car turns its colliders with it.
    rb.SetAngularVelocity(Vector3(0, 1, 0));
    // Ten steps at 1 rad/s turn the car by about 0.2 rad. The collider's centre is compared with
    // the nose's own transform, so that check holds whatever point the car turns about.
    Frames(10);
    const Vector3 noseWorld = nose.transform().position();
    EXPECT_NEAR(glm::length(noseBox.bounds().center - noseWorld), 0.0f, 1e-3f);
    EXPECT_GT(noseWorld.x, 0.1f);
}

TEST_F(PhysicsComponentsTest, ContactsReachEveryComponentOfBothObjects) {
    GameObject& ground = Ground();
    ground.SetLayer(6);
    // Two components of the same type on one object, to show that delivery does not stop at the
    // first one found.
    Recorder& groundA = ground.AddComponent<Recorder>();
    Recorder& groundB = ground.AddComponent<Recorder>();
    GameObject& crate = Crate(Vector3(0, 2, 0));
    crate.SetTag("Box");
    Recorder& crateLog = crate.AddComponent<Recorder>();
    Frames(60);
    // The crate lies on the ground for the rest of the 60 steps, yet a lasting contact is reported
    // as an enter just once.
    ASSERT_EQ(crateLog.Count("enter"), 1);
    EXPECT_EQ(groundA.Count("enter"), 1);
    EXPECT_EQ(groundB.Count("enter"), 1);
    // This reference and onGround below point into the recorders' vectors, and a later push_back
    // may move the entries. Read what is needed from them before stepping the engine again.
    const Collision& onCrate = crateLog.log[0].collision;
    EXPECT_EQ(onCrate.gameObject(), &ground);
    EXPECT_EQ(onCrate.gameObject()->layer(), 6);
    EXPECT_EQ(onCrate.collider.get(), ground.GetComponent<BoxCollider>());
    // The ground has a collider but no Rigidbody, so the collision carries a null one.
    EXPECT_EQ(onCrate.rigidbody.get(), nullptr);
    ASSERT_GT(onCrate.contactCount(), 0);
    EXPECT_NEAR(onCrate.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground towards the crate
    EXPECT_EQ(onCrate.GetContact(0).thisCollider(), crate.GetComponent<BoxCollider>());
    // It fell about 1.5 m: the ground came at it upwards at about 5 m/s.
    EXPECT_GT(onCrate.relativeVelocity.y, 4.5f);
    // A fall of 1.5 m ends at about sqrt(2 * 9.8 * 1.5) = 5.4 m/s. The value is the other object's
    // velocity as seen from the receiver, hence positive y on the crate's side.
    EXPECT_LT(onCrate.relativeVelocity.y, 6.0f);
    const Collision& onGround = groundA.log[0].collision;
    EXPECT_EQ(onGround.gameObject(), &crate);
    EXPECT_EQ(onGround.rigidbody.get(), crate.GetComponent<Rigidbody>());
    // Both sides get the same contact from their own point of view, so the normal points down for
    // the ground.
    EXPECT_NEAR(onGround.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(onGround.gameObject()->tag(), "Box");

    // Lift it off: both hear the end.
    crate.transform().SetPosition(Vector3(0, 5, 0));
    Frames(2);
    EXPECT_EQ(crateLog.Count("exit"), 1);
    EXPECT_EQ(groundB.Count("exit"), 1);
}

// A handler that changes the world while the contacts are being handed out.
class Meddler : public Component {
public:
    // What the handler does on contact: change a tag on the other object, disable a later
    // component of its own object, or destroy the other object.
    enum Action { Retag, DisableNext, DestroyOther } action = Retag;
    Component* next = nullptr;
    void OnCollisionEnter(const Collision& c) override {
        if (action == Retag) c.gameObject()->SetTag("Hit");
        if (action == DisableNext && next) next->SetEnabled(false);
        if (action == DestroyOther) GameObject::Destroy(*c.gameObject());
    }
};

struct MeddleCase {
    Meddler::Action action;
    int laterCalls;  // calls the Recorder after the Meddler on the crate still gets
    // Whether the Recorder on the ground is seen to have received its enter call.
    bool groundHears;
};

TEST_F(PhysicsComponentsTest, HandlersMayRetagDisableOrDestroyDuringDelivery) {
    const MeddleCase cases[] = {
        {Meddler::Retag, 1, true}, {Meddler::DisableNext, 0, true}, {Meddler::DestroyOther, 1, false}};
    // Retagging changes nothing in delivery. Disabling the next component must silence it within
    // the same delivery, so it gets 0 calls. Destroying the ground leaves the crate's later
    // Recorder its call, while nothing is heard from the ground.
    for (const MeddleCase& c : cases) {
        SCOPED_TRACE(int(c.action));
        // A fresh engine for each case, so that a destroyed ground or a disabled component does
        // not reach into the next one. The objects below are made after it and are moved by
        // local.Step.
        Engine local;
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vector3(40, 1, 40));
        GameObject& crate = GameObject::Create("Crate");
        crate.transform().SetPosition(Vector3(0, 1, 0));
        crate.AddComponent<BoxCollider>();
        crate.AddComponent<Rigidbody>();
        Meddler& meddler = crate.AddComponent<Meddler>();
        // Added after the Meddler, because the expected counts rely on the Meddler being called
        // first.
        Recorder& after = crate.AddComponent<Recorder>();
        meddler.action = c.action;
        meddler.next = &after;
        // The Ref turns false once the ground is destroyed, which the plain references ground and
        // groundLog cannot show.
        Ref<GameObject> groundRef(&ground);
        Recorder& groundLog = ground.AddComponent<Recorder>();
        bool groundHeard = false;
        // The crate starts 0.5 m above its resting height and lands after about 0.32 s, or 16
        // steps, well within these 40.
        for (int i = 0; i < 40; ++i) {
            local.Step(0.02f);
            // Noted during the loop and behind the Ref, since groundLog must not be touched after
            // the ground is gone.
            if (groundRef && groundLog.Count("enter") > 0) groundHeard = true;
        }
        EXPECT_EQ(after.Count("enter"), c.laterCalls);
        EXPECT_EQ(groundHeard, c.groundHears);
        if (c.action == Meddler::Retag) {
            EXPECT_EQ(ground.tag(), "Hit");
        }
        if (c.action == Meddler::DestroyOther) {
            EXPECT_FALSE(groundRef);
        }
    }
}

TEST_F(PhysicsComponentsTest, TriggersSeeTheCarOnceAndBothSidesAreTold) {
    // With no gravity the car keeps its height and flies straight through the gate.
    Physics::SetGravity(Vector3(0.0f));
    GameObject& gate = GameObject::Create("Gate");
    gate.transform().SetPosition(Vector3(0, 0, 10));
    BoxCollider& zone = gate.AddComponent<BoxCollider>();
    zone.SetSize(Vector3(6, 4, 2));
    zone.SetIsTrigger(true);
    Recorder& gateLog = gate.AddComponent<Recorder>();

    GameObject& car = GameObject::Create("Car");
    Rigidbody& rb = car.AddComponent<Rigidbody>();
    Recorder& carLog = car.AddComponent<Recorder>();
    // Three overlapping boxes centred at z -1, 0 and 1 reach the gate at different steps. The gate
    // must still report one enter and one exit for the whole body and not one for each box.
    for (int i = 0; i < 3; ++i) {
        GameObject& part = GameObject::Create("Part", &car.transform());
        part.transform().SetLocalPosition(Vector3(0, 0.4f * float(i), -1.0f + float(i)));
        part.AddComponent<BoxCollider>().SetSize(Vector3(1.6f, 0.4f, 1.2f));
    }
    // The car's own close zone, around it: it must never report the car itself.
    GameObject& aura = GameObject::Create("Aura", &car.transform());
    BoxCollider& auraBox = aura.AddComponent<BoxCollider>();
    auraBox.SetSize(Vector3(4, 3, 6));
    auraBox.SetIsTrigger(true);
    Recorder& auraLog = aura.AddComponent<Recorder>();

    rb.SetVelocity(Vector3(0, 0, 10));
    // Three seconds at 10 m/s take the car to about z 30. The gate ends at z 11 and the rearmost
    // part reaches 1.6 m behind the car's origin, so it is clear of the gate from z 12.6 on.
    Frames(150);
    ASSERT_GT(car.transform().position().z, 20.0f);
    EXPECT_EQ(gateLog.Count("trigger enter"), 1);
    EXPECT_EQ(gateLog.Count("trigger exit"), 1);
    // Any of the car's boxes may be the one handed over, so the test compares the body they share.
    EXPECT_EQ(gateLog.log[0].other->attachedRigidbody(), &rb);
    // The car's root hears the gate (once), through its rigid body; and its aura met the gate's
    // trigger, which triggers do not report to each other.
    EXPECT_EQ(carLog.Count("trigger enter"), 1);
    EXPECT_EQ(carLog.Count("trigger exit"), 1);
    EXPECT_EQ(carLog.log[0].other, &zone);
    // The aura also surrounds the car's own solid parts all the way, and those must not count as
    // visitors either.
    EXPECT_EQ(auraLog.Count("trigger enter"), 0);
}

TEST_F(PhysicsComponentsTest, DeactivatingATriggerSendsNoExitAndReactivatingEntersAgain) {
    Physics::SetGravity(Vector3(0.0f));
    GameObject& zoneObject = GameObject::Create("Zone");
    BoxCollider& zone = zoneObject.AddComponent<BoxCollider>();
    zone.SetSize(Vector3(4));
    zone.SetIsTrigger(true);
    Recorder& zoneLog = zoneObject.AddComponent<Recorder>();
    // Created in the middle of the 4 m zone, so the overlap exists from the first step without any
    // movement.
    GameObject& crate = Crate(Vector3(0.0f));
    Recorder& crateLog = crate.AddComponent<Recorder>();
    Frames(2);
    ASSERT_EQ(zoneLog.Count("trigger enter"), 1);
    zoneObject.SetActive(false);
    Frames(3);
    zone.SetEnabled(true);  // already enabled: nothing changes
    // Neither side gets an exit when the zone goes away by deactivation, so a handler cannot count
    // on enters and exits coming in pairs.
    EXPECT_EQ(zoneLog.Count("trigger exit"), 0);
    EXPECT_EQ(crateLog.Count("trigger exit"), 0);
    zoneObject.SetActive(true);
    Frames(2);
    // The crate never moved, but the overlap counts as new once the zone is back, which brings
    // both logs to 2.
    EXPECT_EQ(zoneLog.Count("trigger enter"), 2);
    EXPECT_EQ(crateLog.Count("trigger enter"), 2);
    // Disabling the collider alone behaves the same.
    zone.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(zoneLog.Count("trigger exit"), 0);
}

TEST_F(PhysicsComponentsTest, LayersOfObjectsDriveTheMatrixAndQueries) {
    GameObject& ground = Ground();
    GameObject& crate = Crate(Vector3(0, 1, 0));
    crate.SetLayer(9);
    // Ground is still on layer 0 here and the crate on 9, so this pair of layers stops colliding.
    Physics::IgnoreLayerCollision(0, 9);
    // One second of free fall takes the crate from y 1 to about y -3.9, through the ground.
    Frames(50);
    EXPECT_LT(crate.transform().position().y, 0.0f);  // fell through
    // Asked with the layers swapped, because the setting holds for the pair in either order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    ground.SetLayer(4);
    Frames(1);
    RaycastHit hit;
    // The mask has one bit per layer. With the ground on 4 and the crate on 9, a mask of layer 0
    // alone finds nothing, while the next ray, with bit 4 set, hits the ground.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit, 10.0f, 1u << 0));
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit, 10.0f, 1u << 4));
    EXPECT_EQ(hit.collider(), ground.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.layer, 4);
}

TEST_F(PhysicsComponentsTest, StaticCollidersFollowTheirObjectsAndSizes) {
    GameObject& wall = GameObject::Create("Wall");
    BoxCollider& box = wall.AddComponent<BoxCollider>();
    wall.transform().SetPosition(Vector3(0, 0, 30));
    // No step runs in this test, so the moved transform is handed to the physics world explicitly
    // before the ray is cast.
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit, 100.0f));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
    box.SetSize(Vector3(1, 1, 5));
    box.SetCenter(Vector3(0, 0, -1));
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit, 100.0f));
    // The near face is at 30 - 1 - 2.5 = 26.5: object position, centre offset, half of the new
    // depth. Size and centre take effect without another SyncTransforms.
    EXPECT_NEAR(hit.distance, 26.5f, 1e-3f);
    EXPECT_NEAR(box.bounds().center.z, 29.0f, 1e-3f);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
}

// Switched on from a FixedUpdate, a body takes part in that very step from where it stands.
class Activator : public Component {
public:
    GameObject* target = nullptr;
    void FixedUpdate() override {
        // The activeSelf check makes this act just once, in the first step that finds the target
        // inactive.
        if (target && !target->activeSelf()) target->SetActive(true);
    }
};

TEST_F(PhysicsComponentsTest, ABodyActivatedMidStepJoinsAtItsPose) {
    Physics::SetGravity(Vector3(0, -10, 0));
    GameObject& crate = Crate(Vector3(0, 20, 0));
    crate.SetActive(false);
    // Moved while inactive, so the body must start from here and not from y 20, where the crate
    // was created.
    crate.transform().SetPosition(Vector3(3, 10, 0));
    GameObject::Create("Switch").AddComponent<Activator>().target = &crate;
    Frames(1);
    // One step of free fall from where it was put while inactive.
    EXPECT_NEAR(crate.transform().position().x, 3.0f, 1e-4f);
    // The step updates velocity first and then moves with it: 10 * 0.02 = 0.2 m/s, times 0.02 s is
    // 0.004 m, so y ends at 9.996.
    EXPECT_NEAR(crate.transform().position().y, 10.0f - 10.0f * 0.02f * 0.02f, 1e-4f);
}

TEST_F(PhysicsComponentsTest, SettingsMadeBeforeEnablingAreKeptAndClonesGetTheirOwnBody) {
    // The settings are made on a template and have to arrive in the bodies of the objects
    // instantiated from it.
    GameObject& original = engine.CreateTemplate("Crate");
    original.AddComponent<BoxCollider>().SetSize(Vector3(2, 1, 1));
    Rigidbody& rb = original.AddComponent<Rigidbody>();
    rb.SetMass(50.0f);
    rb.SetCenterOfMass(Vector3(0, -0.25f, 0));
    rb.SetUseGravity(false);
    rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    GameObject& a = engine.Instantiate(original, Vector3(0, 0, 0), Quaternion(1, 0, 0, 0));
    GameObject& b = engine.Instantiate(original, Vector3(10, 0, 0), Quaternion(1, 0, 0, 0));
    Rigidbody& ra = *a.GetComponent<Rigidbody>();
    Rigidbody& rbb = *b.GetComponent<Rigidbody>();
    ASSERT_TRUE(ra.bodyId());
    ASSERT_TRUE(rbb.bodyId());
    EXPECT_NE(ra.bodyId(), rbb.bodyId());
    EXPECT_FLOAT_EQ(ra.mass(), 50.0f);
    EXPECT_NEAR(ra.centerOfMass().y, -0.25f, 1e-6f);
    EXPECT_NEAR(ra.worldCenterOfMass().y, -0.25f, 1e-5f);
    // The component could answer from its own copy of a setting, so the world is asked too, to
    // show that the values were passed on to the body.
    PhysicsWorld& world = PhysicsSystem::Current()->world();
    EXPECT_FLOAT_EQ(world.GetMass(ra.bodyId()), 50.0f);
    EXPECT_TRUE(world.GetContinuousCollision(rbb.bodyId()));
    // Only b is given a velocity. After one second it is at z 1 while a is still at 0, so the
    // clones do not share a body.
    rbb.SetVelocity(Vector3(0, 0, 1));
    Frames(50);
    EXPECT_NEAR(a.transform().position().z, 0.0f, 1e-5f);
    EXPECT_NEAR(b.transform().position().z, 1.0f, 1e-3f);
}

TEST_F(PhysicsComponentsTest, KinematicMovePositionCarriesItAndPushesOthers) {
    Physics::SetGravity(Vector3(0.0f));
    GameObject& pusher = GameObject::Create("Pusher");
    pusher.AddComponent<BoxCollider>().SetSize(Vector3(2));
    Rigidbody& rb = pusher.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    GameObject& crate = Crate(Vector3(0, 0, 2.5f));
    for (int i = 1; i <= 50; ++i) {
        // Moved by 0.1 m before each step of 0.02 s, which is the 5 m/s that velocity reports
        // below. The pusher's front face starts at z 1 and meets the crate's near face at z 2 in
        // the tenth step.
        rb.MovePosition(Vector3(0, 0, 0.1f * float(i)));
        Frames(1);
    }
    EXPECT_NEAR(pusher.transform().position().z, 5.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 5.0f, 0.01f);
    // The pusher's front face ends at z 6, so a crate that had not been pushed ahead of it would
    // fail here.
    EXPECT_GT(crate.transform().position().z, 6.0f);
}

TEST_F(PhysicsComponentsTest, RemovingTheRigidbodyLeavesItsCollidersStatic) {
    GameObject& thing = Crate(Vector3(0, 5, 0));
    BoxCollider& box = *thing.GetComponent<BoxCollider>();
    Frames(5);
    ASSERT_NE(box.attachedRigidbody(), nullptr);
    GameObject::Destroy(*thing.GetComponent<Rigidbody>());
    // The removal is checked after a frame has run and not straight after the call to Destroy.
    Frames(1);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    const float y = thing.transform().position().y;
    Frames(20);
    // Compared exactly, because a static collider's object is not written to by the simulation at
    // all.
    EXPECT_EQ(thing.transform().position().y, y);  // no longer falls
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 20, 0), Vector3(0, -1, 0), hit, 50.0f));
    EXPECT_EQ(hit.collider(), &box);
}

TEST_F(PhysicsComponentsTest, OtherShapesCollideToo) {
    Ground();
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition(Vector3(0, 2, 0));
    ball.AddComponent<SphereCollider>().SetRadius(0.25f);
    ball.AddComponent<Rigidbody>();
    GameObject& pill = GameObject::Create("Pill");
    pill.transform().SetPosition(Vector3(3, 2, 0));
    CapsuleCollider& capsule = pill.AddComponent<CapsuleCollider>();
    // A capsule lying down rests with its centre at its radius, 0.3. Standing along y it would be
    // at half its height, 1.0, so the height checked below also proves the direction.
    capsule.SetDirection(0);  // lying along x
    capsule.SetHeight(2.0f);
    capsule.SetRadius(0.3f);
    pill.AddComponent<Rigidbody>();
    GameObject& ramp = GameObject::Create("Ramp");
    ramp.transform().SetPosition(Vector3(-10, 0, 0));
    auto mesh = std::make_shared<TriangleMesh>();
    // A sloped square that rises from y 0 at z -2 to y 1 at z 2, so the ray at z 0 meets it at y
    // 0.5, above the ground's top at 0.
    mesh->vertices = {{-2, 0, -2}, {2, 0, -2}, {2, 1, 2}, {-2, 1, 2}};
    // Both triangles are wound so that their normals point up, towards the ray.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    ramp.AddComponent<MeshCollider>().SetSharedMesh(mesh);
    Frames(100);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.01f);
    EXPECT_NEAR(pill.transform().position().y, 0.3f, 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(-10, 5, 0), Vector3(0, -1, 0), hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_EQ(hit.collider(), ramp.GetComponent<MeshCollider>());
}

// A car built from objects: a body and four wheel objects, as a car template is.
struct ObjectCar {
    // Plain pointers to objects that the struct does not own. Nothing here frees them or clears
    // them when the car is destroyed.
    GameObject* root = nullptr;
    Rigidbody* rb = nullptr;
    WheelCollider* wheels[4] = {};
};

ObjectCar BuildCar(const Vector3& at) {
    ObjectCar car;
    car.root = &GameObject::Create("Car");
    car.root->transform().SetPosition(at);
    BoxCollider& body = car.root->AddComponent<BoxCollider>();
    body.SetSize(Vector3(1.8f, 0.6f, 4.2f));
    // With a height of 0.6 the box spans y 0.5 to 1.1 above the car's origin, which keeps the
    // chassis off the road.
    body.SetCenter(Vector3(0, 0.8f, 0));
    car.rb = &car.root->AddComponent<Rigidbody>();
    car.rb->SetMass(1200.0f);
    car.rb->SetCenterOfMass(Vector3(0, 0.5f, 0));
    // The wheels at positive z come first, so indices 2 and 3 are the rear pair that the test
    // drives.
    const Vector3 spots[4] = {
        {-0.78f, 0.44f, 1.3f}, {0.78f, 0.44f, 1.3f}, {-0.78f, 0.44f, -1.3f}, {0.78f, 0.44f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        GameObject& w = GameObject::Create("Wheel", &car.root->transform());
        w.transform().SetLocalPosition(spots[i]);
        WheelCollider& wc = w.AddComponent<WheelCollider>();
        wc.radius = 0.34f;
        wc.suspensionDistance = 0.2f;
        car.wheels[i] = &wc;
    }
    return car;
}

TEST_F(PhysicsComponentsTest, AWheeledCarOfObjectsParksAndDrives) {
    GameObject& ground = GameObject::Create("Road");
    ground.SetLayer(3);
    ground.AddComponent<MeshCollider>().SetSharedMesh(testing_physics::FlatGrid(200.0f, 10.0f));
    ObjectCar car = BuildCar(Vector3(0, 0, -100));
    Recorder& carLog = car.root->AddComponent<Recorder>();
    Frames(250);  // five seconds
    // Without any torque the car must neither creep nor sink by more than 1 cm in all.
    EXPECT_NEAR(glm::length(car.root->transform().position() - Vector3(0, 0, -100)), 0.0f, 0.01f);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider(), ground.GetComponent<MeshCollider>());
    EXPECT_EQ(hit.layer, 3);
    EXPECT_EQ(car.wheels[0]->attachedRigidbody(), car.rb);
    Vector3 p;
    Quaternion q;
    car.wheels[3]->GetWorldPose(p, q);
    EXPECT_NEAR(p.x, 0.78f, 1e-3f);
    // The wheel's centre stands one radius, 0.34, above the road. That is 0.1 m below its object
    // at 0.44, inside the 0.2 m of suspension travel.
    EXPECT_NEAR(p.y, 0.34f, 3e-3f);
    EXPECT_NEAR(p.z, -101.3f, 1e-3f);
    car.wheels[2]->motorTorque = 500.0f;
    car.wheels[3]->motorTorque = 500.0f;
    Frames(150);
    // Two wheels with 500 Nm at radius 0.34 push with about 2940 N. On 1200 kg that is some 2.45
    // m/s², or 7.3 m/s after three seconds, which leaves a margin over 6.
    EXPECT_GT(car.rb->velocity().z, 6.0f);
    EXPECT_GT(car.wheels[2]->rpm(), 0.0f);
    EXPECT_EQ(carLog.log.size(), 0u);  // rolling on the road is not a contact
    // Disabling the car's object takes its wheels off; enabling puts them back.
    car.root->SetActive(false);
    // Checked without a step in between, so detaching and attaching have to happen within
    // SetActive itself.
    EXPECT_FALSE(car.wheels[0]->attached());
    car.root->SetActive(true);
    EXPECT_TRUE(car.wheels[0]->attached());
}

}  // namespace

namespace {

// Notes where its object is during each physics step.
class StepPoseProbe : public engine::Component {
public:
    // FixedUpdate uses this without a null check, so set it before the first step after adding the
    // probe.
    engine::Rigidbody* body = nullptr;
    // Keeps the largest distance seen over all steps, so a single bad step is enough to fail the
    // test.
    float worstMismatch = 0.0f;
    void FixedUpdate() override {
        worstMismatch = std::max(worstMismatch, glm::length(transform().position() - body->position()));
    }
};

}  // namespace

// 60 frames a second over 50 steps a second: an interpolated body is shown between its last two
// steps and moves every frame by about the same amount; a plain one stands still in every sixth
// frame and jumps in the others. The steps themselves see the stepped pose either way, and a move
// by code between frames still teleports the body.
TEST_F(PhysicsComponentsTest, InterpolatedBodiesMoveSmoothlyBetweenSteps) {
    for (RigidbodyInterpolation mode : {RigidbodyInterpolation::Interpolate, RigidbodyInterpolation::None}) {
        Engine local;
        // The fixture's helper names no engine, and what it makes here is moved by local.Step.
        GameObject& o = Crate(Vector3(0, 5, 0), "Mover");
        Rigidbody& rb = *o.GetComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.interpolation = mode;
        StepPoseProbe& probe = o.AddComponent<StepPoseProbe>();
        probe.body = &rb;
        local.Step(0.02f);
        rb.SetVelocity(Vector3(0, 0, 12));  // 0.2 m a frame, 0.24 m a step
        local.Step(0.02f);

        // Started at opposite extremes so that the first frame sets both.
        float smallest = 1e9f, largest = 0.0f;
        float last = o.transform().position().z;
        for (int frame = 0; frame < 60; ++frame) {
            // Sixty of these frames make one second and hold 50 steps, so about ten frames pass
            // without a step.
            local.Step(1.0f / 60.0f);
            const float z = o.transform().position().z;
            smallest = std::min(smallest, z - last);
            largest = std::max(largest, z - last);
            last = z;
        }
        EXPECT_LT(probe.worstMismatch, 1e-5f);
        if (mode == RigidbodyInterpolation::Interpolate) {
            // 12 m/s over 60 frames is 0.2 m in each, so the smallest and the largest move must
            // nearly agree.
            EXPECT_NEAR(smallest, 0.2f, 0.01f);
            EXPECT_NEAR(largest, 0.2f, 0.01f);
            EXPECT_LE(o.transform().position().z, rb.position().z + 1e-4f)
                << "shown behind the body, never ahead";
        } else {
            EXPECT_LT(smallest, 1e-5f);
            // A frame that contains a step jumps the full 12 * 0.02 = 0.24 m.
            EXPECT_GT(largest, 0.23f);
        }

        // Placed by code between frames: the body goes there and the object is shown there.
        o.transform().SetPosition(Vector3(30, 5, 0));
        for (int frame = 0; frame < 3; ++frame) local.Step(1.0f / 60.0f);  // at least one step
        EXPECT_NEAR(rb.position().x, 30.0f, 1e-4f);
        // The velocity is along z alone, so x must stay at 30. An interpolated object that was
        // still blended from its old pose would show somewhere between 0 and 30.
        EXPECT_NEAR(o.transform().position().x, 30.0f, 1e-4f);
    }
}

// Contact notifications: trigger and collision enter, stay and exit on both sides, contacts that
// end silently, normals, continuous collision of fast bodies, the layer matrix and bad sizes.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsScene.h"

namespace qf::testing {
namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, BodyCrossingATriggerGetsOneEnterAStayEveryStepBetweenAndOneExit) {
    // The volume spans -1 to 1. The ball, of radius 0.25, touches it near x = -1.25 and is clear
    // again near 1.25, so 80 steps of 0.1 from -3 cover the whole crossing.
    BoxCollider* volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    ContactLog* volumeLog = Log(volume);
    Rigidbody* ball = Ball("Ball", {-3, 0, 0});
    ContactLog* ballLog = Log(ball);
    ball->SetVelocity({5, 0, 0});
    Steps(80);

    for (ContactLog* log : {ballLog, volumeLog}) {
        ASSERT_EQ(log->Count("TriggerEnter"), 1);
        ASSERT_EQ(log->Count("TriggerExit"), 1);
        uint64_t enter = log->First("TriggerEnter")->step, exit = log->First("TriggerExit")->step;
        // Stays fill the steps strictly between the two: an enter at step 10 and an exit at step
        // 35 would give 24. Neither end step carries a stay of its own.
        EXPECT_EQ(log->Count("TriggerStay"), static_cast<int>(exit - enter - 1));
        // The count alone would accept one step reported twice and another missed, so each stay
        // must also carry the next step number.
        uint64_t expected = enter + 1;
        for (auto& e : log->entries) {
            if (e.what == "TriggerStay") {
                EXPECT_EQ(e.step, expected++);
            }
        }
        // A trigger contact must not be reported as a collision as well.
        EXPECT_EQ(log->Count("CollisionEnter"), 0);
    }
    EXPECT_EQ(ballLog->entries[0].other, "Volume");
    EXPECT_EQ(volumeLog->entries[0].other, "Ball");
    // 2.5 units of travel (volume plus ball) at 0.1 per step.
    EXPECT_NEAR(double(volumeLog->First("TriggerExit")->step - volumeLog->First("TriggerEnter")->step), 25, 2);
}

TEST_F(ContactTest, BodyActivatedInsideAVolumeGetsAnEnterAtTheNextStep) {
    ContactLog* volumeLog = Log(Box("Volume", {0, 0, 0}, {4, 4, 4}, true));
    Rigidbody* ball = Ball("Ball", {0, 0, 0});
    // Switched off before the first step, so the five steps that follow must not record the
    // overlap.
    ball->gameObject->SetActive(false);
    Steps(5);
    EXPECT_TRUE(volumeLog->entries.empty());
    ball->gameObject->SetActive(true);
    Steps(1);
    // The ball has not moved since it was placed. Being active again is enough for the overlap to
    // count as a new contact.
    EXPECT_EQ(volumeLog->Count("TriggerEnter"), 1);
}

TEST_F(ContactTest, BodyMovedIntoAVolumeByCodeGetsAnEnter) {
    ContactLog* volumeLog = Log(Box("Volume", {0, 0, 0}, {2, 2, 2}, true));
    Rigidbody* ball = Ball("Ball", {10, 0, 0});
    Steps(3);
    // The body jumps there with no velocity and no path between, so the contact has to come from
    // where it is at the next step and not from its motion.
    ball->transform->SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(volumeLog->Count("TriggerEnter"), 1);
}

TEST_F(ContactTest, DeactivatedOrDisabledCollidersEndContactsWithoutAnExit) {
    struct Case {
        const char* name;
        // Lambdas that capture nothing convert to plain function pointers, which is why the body
        // is passed in as an argument.
        void (*stop)(Rigidbody&);
        void (*resume)(Rigidbody&);
    };
    const Case cases[] = {
        {"object deactivated", [](Rigidbody& b) { b.gameObject->SetActive(false); },
         [](Rigidbody& b) { b.gameObject->SetActive(true); }},
        {"collider disabled", [](Rigidbody& b) { b.GetComponent<Collider>()->SetEnabled(false); },
         [](Rigidbody& b) { b.GetComponent<Collider>()->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactLog* volumeLog = Log(Box("Volume", {0, 0, 0}, {4, 4, 4}, true));
        Rigidbody* ball = Ball("Ball", {0, 0, 0});
        ContactLog* ballLog = Log(ball);
        Steps(3);
        ASSERT_EQ(volumeLog->Count("TriggerEnter"), 1);
        c.stop(*ball);
        Steps(3);
        // Neither side may hear an exit, so game code that relies on one to undo its enter has to
        // handle a switched-off collider itself.
        EXPECT_EQ(volumeLog->Count("TriggerExit"), 0);
        EXPECT_EQ(ballLog->Count("TriggerExit"), 0);
        // Taking the count and stepping on shows that the contact has really ended and does not go
        // on sending stays without having sent an exit.
        int staysBefore = volumeLog->Count("TriggerStay");
        Steps(2);
        EXPECT_EQ(volumeLog->Count("TriggerStay"), staysBefore);
        c.resume(*ball);
        Steps(1);
        // A second enter shows that the old contact was forgotten: coming back counts as a fresh
        // meeting, not as the old one continuing.
        EXPECT_EQ(volumeLog->Count("TriggerEnter"), 2);
        // Both objects go before the next case, whose volume and ball stand in the same place and
        // would otherwise meet the old ones.
        engine->DestroyImmediate(volumeLog->gameObject);
        engine->DestroyImmediate(ball->gameObject);
        Steps(1);
    }
}

TEST_F(ContactTest, DestroyedObjectEndsItsContactsWithoutAnExit) {
    ContactLog* volumeLog = Log(Box("Volume", {0, 0, 0}, {4, 4, 4}, true));
    Rigidbody* ball = Ball("Ball", {0, 0, 0});
    Steps(2);
    // Queued until the end of the frame, unlike DestroyImmediate, so the object is removed while
    // the engine is stepping. The volume still must not hear an exit.
    engine->Destroy(ball->gameObject);
    Steps(3);
    EXPECT_EQ(volumeLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(volumeLog->Count("TriggerExit"), 0);
}

// Switches the trigger volume's collider off at its first exit, as a resting ring does.
class RestOnExit : public Component {
    QF_COMPONENT(RestOnExit)
public:
    int exits = 0;
    void OnTriggerExit(Collider&) override {
        // The count goes up before the test, so an exit that arrives after the switch-off would
        // still be seen as a second one.
        if (++exits == 1) GetComponent<Collider>()->SetEnabled(false);
    }
};

TEST_F(ContactTest, ColliderSwitchedOffDuringAnExitCountsNoFurtherContacts) {
    BoxCollider* ring = Box("Ring", {0, 0, 0}, {1, 1, 1}, true);
    auto* rest = ring->gameObject->AddComponent<RestOnExit>();
    // Both balls fit inside the ring, which spans -0.5 to 0.5, with 0.2 between their surfaces, so
    // they touch the ring but not each other.
    Rigidbody* a = Ball("EnemyA", {0, 0, -0.2f}, 0.1f);
    Rigidbody* b = Ball("EnemyB", {0, 0, 0.2f}, 0.1f);
    Steps(2);
    // Both leave between the same two steps, so two exits fall due together. The handler of the
    // first disables the ring, and the second must then be dropped although it was due in that
    // step. The new places are 2 apart to keep the balls from touching.
    a->transform->SetPosition({5, 0, 0});
    b->transform->SetPosition({5, 0, 2});
    Steps(2);
    EXPECT_EQ(rest->exits, 1);
}

// Destroys its neighbour on the first contact it hears of.
class Destroyer : public Component {
    QF_COMPONENT(Destroyer)
public:
    Component* victim = nullptr;
    bool deferred = false;  // Destroy (at the end of the frame) rather than DestroyImmediate
    void OnTriggerEnter(Collider&) override {
        // The two ways of destroying differ in what the sender meets next: a deferred victim still
        // exists while the step's notifications go on, an immediate one is gone before the handler
        // returns.
        if (victim && deferred)
            Engine::Current().Destroy(victim);
        else if (victim)
            Engine::Current().DestroyImmediate(victim);
        // Clearing the pointer limits this to one victim and keeps later enters from using a
        // component that no longer exists.
        victim = nullptr;
    }
};

TEST_F(ContactTest, ComponentDestroyedDuringANotificationIsNotCalledAgain) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, {4, 4, 4}, true);
    // Added before the log on the same object, so its handler can destroy the log in the middle of
    // the round of calls for this contact.
    auto* destroyer = volume->gameObject->AddComponent<Destroyer>();
    ContactLog* victim = Log(volume);
    destroyer->victim = victim;
    // The raw pointer dangles once the log is destroyed. The handle can still be asked and turns
    // false, so the checks use it and the ball's log, and leave `victim` alone.
    Handle<ContactLog> watched(victim);
    ContactLog* ballLog = Log(Ball("Ball", {0, 0, 0}));
    Steps(3);
    EXPECT_FALSE(watched);
    EXPECT_EQ(ballLog->Count("TriggerEnter"), 1);
    // The other side goes on as usual: of three steps the first gives the enter and the next two a
    // stay. Losing a listener on the volume does not end the contact.
    EXPECT_EQ(ballLog->Count("TriggerStay"), 2);
}

// Counts trigger enters into a number that outlives it.
class EnterCounter : public Component {
    QF_COMPONENT(EnterCounter)
public:
    int* enters = nullptr;
    // Writes through the pointer without a check, so `enters` has to be set before the first
    // contact and the number must live at least as long as this component.
    void OnTriggerEnter(Collider&) override { ++*enters; }
};

TEST_F(ContactTest, ComponentQueuedForDestructionDuringANotificationIsNotCalledInTheSameStep) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, {4, 4, 4}, true);
    auto* destroyer = volume->gameObject->AddComponent<Destroyer>();
    // The deferred way: the counter still exists when its turn would come, so it must be skipped
    // for being queued, not for being gone.
    destroyer->deferred = true;
    int enters = 0;
    destroyer->victim =
        volume->gameObject->AddComponentWith<EnterCounter>([&](EnterCounter& c) { c.enters = &enters; });
    Log(Ball("Ball", {0, 0, 0}));
    Steps(1);
    EXPECT_EQ(enters, 0) << "queued before its turn: skipped";
}

// Remembers the velocity of the last physics step, as a bouncing arrow does.
class VelocityRecorder : public Component {
    QF_COMPONENT(VelocityRecorder)
public:
    Vector3 lastVelocity{0};
    Vector3 normal{0};
    Vector3 reflected{0};
    int hits = 0;
    // Stored during the fixed update because by the time the collision is reported the impact may
    // have changed the body's velocity, and the reflection needs the incoming one.
    void FixedUpdate() override { lastVelocity = GetComponent<Rigidbody>()->GetVelocity(); }
    void OnCollisionEnter(const Collision& c) override {
        ++hits;
        normal = c.GetContact(0).normal;
        // The reflection flips the part along the normal and keeps the rest: (0.707, 0, 0.707) on
        // a wall with normal (-1, 0, 0) becomes (-0.707, 0, 0.707).
        reflected = math::Reflect(math::Normalized(lastVelocity), normal);
    }
};

TEST_F(ContactTest, BodyHittingAWallReportsTheWallNormalAndReflectsToTheMirrorDirection) {
    struct Case {
        const char* name;
        Vector3 velocity;
    };
    // The last case moves 1.2 units sideways per step against a wall 0.2 thick, so it could skip
    // the wall between two steps without continuous collision.
    const Case cases[] = {{"head on", {10, 0, 0}}, {"at 45 degrees", {10, 0, 10}}, {"fast and shallow", {60, 0, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactLog* wallLog = Log(Box("Wall", {5, 0, 0}, {0.2f, 4, 40}));
        Rigidbody* ball = Ball("Ball", {0, 0, 0}, 0.1f);
        auto* rec = ball->gameObject->AddComponent<VelocityRecorder>();
        ball->SetVelocity(c.velocity);
        Steps(40);
        ASSERT_GE(rec->hits, 1);
        // The normal points towards whoever is told. The ball comes from the -x side and gets -1,
        // while the wall's own log gets the opposite, +1, further down.
        EXPECT_NEAR(rec->normal.x, -1, 1e-3f);
        Vector3 in = math::Normalized(c.velocity);
        EXPECT_NEAR(rec->reflected.x, -in.x, 1e-3f);
        EXPECT_NEAR(rec->reflected.z, in.z, 1e-3f);
        const ContactLog::Entry* wallHit = wallLog->First("CollisionEnter");
        ASSERT_NE(wallHit, nullptr);
        EXPECT_NEAR(wallHit->normal.x, 1, 1e-3f);
        EXPECT_GT(wallHit->contacts, 0);
        // The wall's near face is at 4.9, so the ball must have stayed on the side it came from.
        EXPECT_LT(ball->transform->GetPosition().x, 4.9f);
        engine->DestroyImmediate(wallLog->gameObject);
        engine->DestroyImmediate(ball->gameObject);
    }
}

TEST_F(ContactTest, FastSmallBodiesNeverPassThroughAThinWall) {
    // These speeds mean 1.2, 3 and 8 units per step. At 400 the arrow could be in front of the
    // wall at one step and far behind it at the next.
    for (float speed : {60.0f, 150.0f, 400.0f}) {
        SCOPED_TRACE(speed);
        ContactLog* wallLog = Log(Box("Wall", {10, 0, 0}, {0.2f, 3, 3}));
        GameObject* arrow = Place("Arrow", {0, 0, 0});
        arrow->AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize({0.6f, 0.05f, 0.05f}); });
        auto* rb = arrow->AddComponentWith<Rigidbody>([](Rigidbody& r) {
            r.SetUseGravity(false);
            r.SetMass(0.1f);
        });
        rb->SetVelocity({speed, 0, 0});
        for (int i = 0; i < 20; ++i) {
            Steps(1);
            // Checked after every step, so an arrow that got past the wall and later came back
            // would still fail.
            ASSERT_LT(arrow->transform->GetPosition().x, 10.0f) << "step " << i;
        }
        // Exactly one: a stop without a report would give none, and a contact lost and found again
        // would give more.
        EXPECT_EQ(wallLog->Count("CollisionEnter"), 1);
        engine->DestroyImmediate(wallLog->gameObject);
        engine->DestroyImmediate(arrow);
    }
}

// Moves a kinematic body by its transform every frame, as game code moves an enemy.
class Walker : public Component {
    QF_COMPONENT(Walker)
public:
    Vector3 perStep{0};
    // Runs in Update and sets the transform directly, so the physics side has to pick up the new
    // position itself, with no velocity given to the body.
    void Update() override { transform->SetPosition(transform->GetPosition() + perStep); }
};

TEST_F(ContactTest, AFastBodyThatReachesAWalkingKinematicBodyReportsTheHit) {
    // Arrows at 120 units a second meet a body walking sideways at 3 a second, at offsets from
    // its leading to its trailing side: whatever stops an arrow is reported to it.
    for (float offset = -0.3f; offset <= 0.31f; offset += 0.1f) {
        SCOPED_TRACE(offset);
        GameObject* walker = Place("Walker", {10, 0, 0});
        walker->AddComponentWith<CapsuleCollider>([](CapsuleCollider& c) {
            c.SetRadius(0.45f);
            c.SetHeight(1.6f);
        });
        walker->AddComponentWith<Rigidbody>([](Rigidbody& r) {
            r.SetKinematic(true);
            r.SetUseGravity(false);
        });
        // 0.06 per step of 0.02 seconds is the 3 units a second named above.
        walker->AddComponent<Walker>()->perStep = {0, 0, 0.06f};
        // The 0.25 leads the target. The arrow flies 2.4 per step and needs about four steps to
        // arrive, in which the walker moves about 0.24 sideways. The offsets stay within 0.3, less
        // than the two radii together (0.57), so every arrow should hit.
        GameObject* arrow = Place("Arrow", {0, 0, offset + 0.25f});
        arrow->AddComponentWith<CapsuleCollider>([](CapsuleCollider& c) {
            c.SetRadius(0.12f);
            c.SetHeight(1);
            c.SetDirection(0);
        });
        auto* rb = arrow->AddComponentWith<Rigidbody>([](Rigidbody& r) {
            r.SetUseGravity(false);
            r.SetMass(0.1f);
        });
        ContactLog* log = Log(arrow);
        rb->SetVelocity({120, 0, 0});
        Steps(8);
        // An arrow that is stopped but not told would give 0 here, which is the failure this test
        // looks for.
        EXPECT_EQ(log->Count("CollisionEnter"), 1);
        engine->DestroyImmediate(walker);
        engine->DestroyImmediate(arrow);
    }
}

TEST_F(ContactTest, CollisionNotificationsReachTheBodyObjectOfAChildCollider) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = Place("Crate", {0, 2, 0});
    auto* body = crate->AddComponent<Rigidbody>();
    GameObject* part = Make("Part", crate->transform);
    // The crate has a body but no collider of its own. Its shape is the child's box, so a contact
    // found on the child has to reach both objects.
    part->AddComponent<BoxCollider>();
    ContactLog* crateLog = Log(crate);
    ContactLog* partLog = Log(part);
    Steps(60);
    EXPECT_EQ(crateLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(partLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(part->GetComponent<BoxCollider>()->GetAttachedRigidbody(), body);
    // The unit box falls 1.5 units, which takes about 28 steps, and comes to rest with its centre
    // half a unit above the floor.
    EXPECT_NEAR(crate->transform->GetPosition().y, 0.5f, 0.03f);
}

TEST_F(ContactTest, LayersTheMatrixKeepsApartPassThroughEachOther) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10})->gameObject->layer = Layers::Default;
    Rigidbody* ghost = Ball("Ghost", {0, 1, 0}, 0.25f, true);
    ghost->gameObject->layer = Layers::Door;
    ContactLog* log = Log(ghost);
    Physics::IgnoreLayerCollision(Layers::Door, Layers::Default);
    // Asked with the layers in the opposite order from the call above, because the setting holds
    // for the pair and not for one direction.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::Default, Layers::Door));
    Steps(50);
    // Free fall for one second covers about 4.9 units, so from y = 1 the ghost ends near -3.9
    // unless the floor catches it.
    EXPECT_LT(ghost->transform->GetPosition().y, -1);
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(ContactTest, StillCollidersMeetNothingButMovingOnesMeetTriggers) {
    ContactLog* volumeLog = Log(Box("Volume", {0, 0, 0}, {4, 4, 4}, true));
    // Neither this box nor the volume has a body, so their overlap must give no notification even
    // though one of them is a trigger.
    Box("StaticInside", {0, 0, 0}, {1, 1, 1});
    BoxCollider* moving = Box("KinematicInside", {0.5f, 0, 0}, {1, 1, 1});
    // Being kinematic is enough to count as moving: the body never changes place here and still
    // meets the volume.
    moving->gameObject->AddComponentWith<Rigidbody>([](Rigidbody& r) { r.SetKinematic(true); });
    Steps(3);
    ASSERT_EQ(volumeLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(volumeLog->entries[0].other, "KinematicInside");
}

TEST_F(ContactTest, CollidersOfNoSizeAreLeftOutAndNamed) {
    struct Case {
        const char* name;
        void (*make)(GameObject&);
        const char* logged;
    };
    const Case cases[] = {
        {"FlatBox",
         [](GameObject& o) { o.AddComponentWith<BoxCollider>([](BoxCollider& b) {
                                 // One flat side is enough to leave a box out, even though the
                                 // other two are fine.
                                 b.SetSize({1, 0, 1});
                             }); },
         "BoxCollider on 'FlatBox' has size (1, 0, 1)"},
        {"InsideOutBox",
         [](GameObject& o) { o.AddComponentWith<BoxCollider>([](BoxCollider& b) {
                                 b.SetSize({1, -2, 1});
                             }); },
         "BoxCollider on 'InsideOutBox' has size (1, -2, 1)"},
        {"Dot", [](GameObject& o) { o.AddComponentWith<SphereCollider>([](SphereCollider& s) { s.SetRadius(0); }); },
         "SphereCollider on 'Dot'"},
        {"Needle",
         [](GameObject& o) { o.AddComponentWith<CapsuleCollider>([](CapsuleCollider& c) { c.SetRadius(-1); }); },
         "CapsuleCollider on 'Needle'"},
        {"Squashed",
         [](GameObject& o) {
             // The box keeps its own default size here. It is the object's scale that flattens it,
             // so the check has to look at the scaled size.
             o.transform->SetLocalScale({1, 0, 1});
             o.AddComponent<BoxCollider>();
         },
         "BoxCollider on 'Squashed'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = Make(c.name);
        c.make(*o);
        // The collider stays out of the world with a body present too, and the steps below have to
        // run with a body that has no usable shape.
        o->AddComponent<Rigidbody>();
        EXPECT_TRUE(PlatformLog::Contains(c.logged));
        EXPECT_FALSE(o->GetComponent<Collider>()->IsInWorld());
        Steps(3);
        EXPECT_TRUE(Physics::OverlapSphere(o->transform->GetPosition(), 1).empty());
        // Removed so that it cannot turn up in the overlap query of the next case.
        engine->DestroyImmediate(o);
    }
    // A size fixed later puts the collider back.
    BoxCollider* box = Box("Fixed", {0, 0, 0}, {0, 0, 0});
    box->SetSize({1, 1, 1});
    EXPECT_TRUE(box->IsInWorld());
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);
}

}  // namespace
}  // namespace qf::testing

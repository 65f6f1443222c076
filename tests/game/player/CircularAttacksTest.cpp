// The rings around the hero: five damage to an enemy that passes out of the ring, a rest of
// four seconds after every second pass over all the enemies it touched, none for the dead.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/player/CircularAttacks.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::testing {
namespace {

// A ring built from bare parts and enemies moved by hand, so that each entry and exit happens when
// the test wants it.
class CircularAttacksTest : public qf::testing::EngineTest {
protected:
    void SetUp() override {
        qf::GameObject* object = Make("Blade");
        object->AddComponent<qf::MeshRenderer>();
        volume = object->AddComponent<qf::SphereCollider>();
        // A trigger lets enemies pass through and reports their entering and leaving, which is
        // what the ring counts.
        volume->SetTrigger(true);
        object->AddComponent<qf::Rigidbody>()->SetKinematic(true);
        ring = object->AddComponent<CircularAttacks>();
        qf::GameObject* glow = Make("Glow", object->transform);
        ring->Particle = glow->AddComponent<qf::ParticleSystem>();
    }
    // An enemy standing far from the ring.
    qf::GameObject* Enemy(const char* name) {
        qf::GameObject* enemy = Make(name);
        enemy->tag = "enemy";
        enemy->layer = qf::Layers::Enemy;
        enemy->AddComponent<qf::CapsuleCollider>();
        enemy->AddComponent<qf::Rigidbody>()->SetKinematic(true);
        enemy->AddComponent<EnemyHealthController>()->rb = nullptr;
        enemy->transform->SetPosition({20, 0, 0});
        return enemy;
    }
    // The enemy walks into the ring and out again.
    void Pass(qf::GameObject* enemy) {
        // The frames after each move are needed. Without them physics would not see the enemy
        // inside, and the two moves would cancel out.
        enemy->transform->SetPosition({0, 0, 0});
        Frames(3);
        enemy->transform->SetPosition({20, 0, 0});
        Frames(3);
    }
    float Health(qf::GameObject* enemy) { return enemy->GetComponent<EnemyHealthController>()->currentHealth; }
    // The ring rests by disabling its collider, so it cannot touch anything during that time.
    bool Resting() { return !volume->IsEnabled(); }

    qf::SphereCollider* volume = nullptr;
    CircularAttacks* ring = nullptr;
};

TEST_F(CircularAttacksTest, EverySecondPassOverAllEnemiesPutsTheRingToRestForFourSeconds) {
    qf::GameObject* a = Enemy("A");
    qf::GameObject* b = Enemy("B");
    Frames(1);
    for (int pass = 1; pass <= 6; ++pass) {
        SCOPED_TRACE(pass);
        // Odd passes go to A and even ones to B, so the rests after passes 2, 4 and 6 show that
        // the count is shared between enemies.
        Pass(pass % 2 ? a : b);
        EXPECT_EQ(ring->i, pass);
        EXPECT_EQ(Resting(), pass % 2 == 0);
        if (Resting()) {
            EXPECT_FALSE(ring->GetComponent<qf::MeshRenderer>()->IsEnabled());
            EXPECT_FALSE(ring->Particle->gameObject->ActiveSelf());
            // Brackets the four seconds: still resting after 3.8 s, over by 4.1 s.
            Seconds(3.8f);
            EXPECT_TRUE(Resting());
            Seconds(0.3f);
            EXPECT_FALSE(Resting());
            EXPECT_TRUE(ring->Particle->gameObject->ActiveSelf());
        }
    }
    // Health is a fraction of one. Each enemy passed three times at 5 / 100 a pass, which leaves
    // 0.85.
    EXPECT_FLOAT_EQ(Health(a), 1 - 3 * 5.0f / 100);
    EXPECT_FLOAT_EQ(Health(b), 1 - 3 * 5.0f / 100);
}

TEST_F(CircularAttacksTest, ADeadEnemyIsNotCounted) {
    qf::GameObject* a = Enemy("A");
    Frames(1);
    // The tag is still "enemy" here, so the dead flag alone must keep the pass from counting. The
    // second half tests the reverse, a missing tag on a living enemy.
    a->GetComponent<EnemyHealthController>()->isDead = true;
    Pass(a);
    EXPECT_EQ(ring->i, 0);
    EXPECT_FLOAT_EQ(Health(a), 1);
    a->tag = "Untagged";  // dead enemies are untagged too
    a->GetComponent<EnemyHealthController>()->isDead = false;
    Pass(a);
    EXPECT_EQ(ring->i, 0);
}

TEST_F(CircularAttacksTest, ARestStandsStillWhileTheGameIsPaused) {
    qf::GameObject* a = Enemy("A");
    Frames(1);
    Pass(a);
    // A second pass by the same enemy also brings on the rest; it need not be a different one.
    Pass(a);
    ASSERT_TRUE(Resting());
    qf::Time::SetTimeScale(0);
    // Ten seconds are far more than the rest lasts, so the ring stays off only because the rest
    // runs on scaled time.
    Seconds(10);
    EXPECT_TRUE(Resting());
    qf::Time::SetTimeScale(1);
    Seconds(4.1f);
    EXPECT_FALSE(Resting());
}

}  // namespace
}  // namespace quiverfall::testing

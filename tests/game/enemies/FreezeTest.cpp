// A freezing arrow's hit holds the enemy for a second and a half after the latest such hit: it
// neither attacks nor moves, whatever its kind, and then takes up its fight again.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/enemies/EnemyController.h"
#include "game/player/ArrowFreeze.h"
#include "game/player/BeamEffect.h"
#include "tests/game/enemies/RangedFixture.h"

namespace quiverfall::testing {
namespace {

class FreezeTest : public RangedTest {
protected:
    // What holds the thaw: the arrow that hit.
    qf::Component& Arrow() {
        if (!arrow) arrow = Make("Arrow")->AddComponent<qf::SphereCollider>();
        return *arrow;
    }
    static int Count(const std::string& line) {
        int n = 0;
        for (const auto& [level, text] : qf::PlatformLog::Lines())
            if (text == line) ++n;
        return n;
    }
    static float Flat(qf::Vector3 a, qf::Vector3 b) { return glm::length(qf::Vector2(a.x - b.x, a.z - b.z)); }
    qf::SphereCollider* arrow = nullptr;
};

TEST_F(FreezeTest, AFrozenBeamCasterFiresNoBeamUntilItThaws) {
    Hero({0, 0, 6});
    Enemy caster = MakeEnemy(AttackingType::ThrowingAttack, kEnemyController, [](Enemy& e) {
        auto* beam = e.object->AddComponent<quiverfall::BeamEffect>();
        auto* kind = e.object->AddComponent<EnemyController>();
        kind->enemyName = EnemyName::Satrys;
        kind->attackRange = 12;
        kind->enemyAnimationController = e.animation;
        kind->enemyHealthController = e.health;
        kind->sciFiBeamScript = beam;
    });
    Seconds(1);
    ASSERT_GT(Count("Beam"), 0) << "in range it beams at every tick";
    FreezeEnemy(Arrow(), *caster.object);
    const int before = Count("Beam");
    Seconds(1.4f);
    EXPECT_EQ(Count("Beam"), before) << "frozen";
    Seconds(0.4f);
    EXPECT_GT(Count("Beam"), before) << "thawed";
    // Hit again while frozen: it thaws a second and a half after the later hit.
    FreezeEnemy(Arrow(), *caster.object);
    Seconds(1);
    FreezeEnemy(Arrow(), *caster.object);
    const int held = Count("Beam");
    Seconds(1.4f);
    EXPECT_EQ(Count("Beam"), held) << "still frozen by the later hit";
    Seconds(0.4f);
    EXPECT_GT(Count("Beam"), held) << "thawed";
}

TEST_F(FreezeTest, AFrozenMeleeEnemyStandsWhereItWasUntilItThaws) {
    Ground();
    Hero({0, 0, 12});
    Melee m = MakeMelee<MeleeEnemies>({0, 0, 0}, 1.5f, 30);
    Seconds(1);
    const qf::Vector3 start = m.enemy.object->transform->GetPosition();
    ASSERT_GT(Flat(start, {0, 0, 0}), 0.3f) << "it chases the hero";
    FreezeEnemy(Arrow(), *m.enemy.object);
    Seconds(1.4f);
    EXPECT_LT(Flat(m.enemy.object->transform->GetPosition(), start), 0.05f) << "frozen";
    Seconds(1);
    EXPECT_GT(Flat(m.enemy.object->transform->GetPosition(), start), 0.3f) << "thawed, it chases on";
}

TEST_F(FreezeTest, AFrozenThrowerTakesNoAttackDecisionAndThrowsNothing) {
    Hero({0, 0, 6});
    auto th = MakeThrower<Hercules>({0, 0, 0}, 12, 0, {{0, 1, 0}}, 0.3f, 0.3f);
    Seconds(1.5f);
    FreezeEnemy(Arrow(), *th.enemy.object);
    // As a tick without a decision leaves them, its interval just run out.
    th.kind->tempTime = 1;
    th.kind->canAttack = false;
    th.enemy.animator->SetBool("isAttack", false);
    th.kind->ShootRock();  // a volley its animation had begun before the freeze
    bool decided = false;
    for (int frame = 0; frame < 84; ++frame) {
        Frames(1);
        decided = decided || th.kind->canAttack || IsAttack(th.enemy);
    }
    EXPECT_FALSE(decided) << "frozen";
    EXPECT_EQ(Flying(*th.kind), 0) << "frozen";
    for (int frame = 0; frame < 60 && !decided; ++frame) {
        Frames(1);
        decided = th.kind->canAttack;
    }
    EXPECT_TRUE(decided) << "thawed";
}

}  // namespace
}  // namespace quiverfall::testing

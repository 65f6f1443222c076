// Ranged enemies in a level: the level manager's values reach the real kinds before their first
// run, and the content check refuses ranged templates a level could not use.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/Goblin.h"
#include "game/enemies/Valkyr.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

class RangedLevelTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        qf::RegisterPhysicsTypes();  // the fixture's projectile
    }
    template <class K>
    K* Spawned(const char* mark) {
        GameManager* gm = GameManager::instance.Get();
        if (!gm || !gm->levelManager || Level().levelsData.PlatformOneEnemiesWaves.empty()) return nullptr;
        qf::GameObject* wave = Level().levelsData.PlatformOneEnemiesWaves[0].Get();
        if (!wave) return nullptr;
        qf::Transform* at = wave->transform->Find(mark);
        return at && at->ChildCount() ? at->GetChild(0)->gameObject->GetComponent<K>() : nullptr;
    }
};

TEST_F(RangedLevelTest, TheLevelsValuesReachTheKindsBeforeTheyFirstRun) {
    ASSERT_TRUE(BuildLevel("RangedKinds"));
    Frames(1);
    ASSERT_TRUE(GameManager::instance->levelManager);
    Seconds(1.6f);  // the spawn
    Goblin* goblin = Spawned<Goblin>("A");
    Valkyr* boss = Spawned<Valkyr>("B");
    ASSERT_TRUE(goblin && boss);
    EXPECT_FLOAT_EQ(goblin->attackRange, 9);
    EXPECT_FLOAT_EQ(goblin->followRange, 4);
    // Its own start-up kept them: bounds above 0 are not replaced by the defaults.
    EXPECT_FLOAT_EQ(goblin->minTime, 1.5f);
    EXPECT_FLOAT_EQ(goblin->maxTime, 3);
    EXPECT_FLOAT_EQ(boss->minTime, 2.5f) << "bounds of 0 take the defaults";
    ASSERT_EQ(boss->petrollingPointss.size(), 2u);
    EXPECT_EQ(boss->tempPetrol.Get(), boss->petrollingPointss[0].Get()) << "its start-up read the copied waypoints";
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(goblin->GetComponent<EnemyHealthController>()->totalHealth, 70);
    EXPECT_FLOAT_EQ(boss->GetComponent<EnemyHealthController>()->totalHealth, 300);
    EXPECT_GE(goblin->timeToAttack, 1.5f);
    EXPECT_LE(goblin->timeToAttack, 3);
    EXPECT_EQ(goblin->poolRB.size(), 5u);
}

struct TemplateCase {
    const char* name;
    const char* components;
    const char* problem;  // empty: accepted
};

TEST_F(RangedLevelTest, RangedTemplatesThatCannotWorkAreRefused) {
    const TemplateCase cases[] = {
        {"a thrower", R"({"type": "EnemyHealthController"}, {"type": "EnemyAnimationController"}, {"type": "Goblin", "time": 1.2})", ""},
        {"no flight time", R"({"type": "EnemyHealthController"}, {"type": "EnemyAnimationController"}, {"type": "Hercules", "time": 0})",
         "/components/2/time: Ogre: needs a flight time above 0"},
        {"a boss with a negative flight time",
         R"({"type": "EnemyHealthController"}, {"type": "EnemyAnimationController"}, {"type": "Valkyr", "time": -1})",
         "/components/2/time: Ogre: needs a flight time above 0"},
        {"a self-timed thrower beside a kind", R"({"type": "EnemyDescription"}, {"type": "ThrowProjectile"})", ""},
        {"a self-timed thrower alone", R"({"type": "ThrowProjectile"})",
         "/components/0/EnemiesBase: Ogre: needs an EnemiesBase kind beside it"},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string json = std::string(R"({"name": "Ogre", "components": [)") + c.components + "]}";
        qf::TemplateResult result = qf::Resources::LoadFromText(json, "prefabs/Ogre.json");
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(result.Ok()) << result.Error();
            continue;
        }
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.Error().find(std::string("prefabs/Ogre.json: ") + c.problem), std::string::npos) << result.Error();
    }
}

}  // namespace
}  // namespace quiverfall::testing

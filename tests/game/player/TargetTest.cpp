// The target finder: the nearest enemy in range with a clear line of sight that is on screen,
// else the nearest on screen behind a wall; dead enemies, range changes and the angel.
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/LevelData.h"
#include "game/core/LevelManager.h"
#include "tests/game/player/HeroHarness.h"

namespace quiverfall::testing {
namespace {

// Sets up a hero, enemies and walls, lets the engine step, and checks which enemy the finder
// picks. Chosen runs a search directly and turns the result into a name, while other tests let the
// finder's own steps do the work and read NearestEnemy or its buffer. The last test drives the
// hero into the angel's trigger and follows the time scale from there.
class TargetTest : public HeroTest {
protected:
    // One physics step of the finder, with the hero standing at the origin.
    std::string Chosen() {
        Finder().FindNearestEnemies();
        qf::Transform* target = Finder().NearestEnemy();
        // A null target becomes "none", so a search without a result compares like any other.
        return target ? target->gameObject->name : "none";
    }
};

struct Candidate {
    // Given to the enemy object, and so the string that Chosen returns for it.
    const char* name;
    qf::Vector3 at;
    bool onScreen = true;
};
struct SearchCase {
    const char* what;
    std::vector<Candidate> enemies;
    std::vector<std::pair<qf::Vector3, qf::Vector3>> walls;  // centre, size
    const char* expected;
};

TEST_F(TargetTest, ChoosesTheNearestClearOnScreenEnemyElseTheNearestOnScreen) {
    // The wall spans z 2.8 to 3.2. At width 3 it covers x -1.5 to 1.5 and hides only what lies
    // straight ahead, leaving an enemy at x 9 clear. At width 12 it reaches 6 to either side, so
    // the lines to (1, 0, 5) and (-2, 0, 9), which cross z 3 at x 0.6 and -0.67, are both blocked.
    const qf::Vector3 wallAcrossZ3{0, 1, 3}, wide{12, 2, 0.4f};
    const std::vector<SearchCase> cases = {
        {"nearer behind a wall loses to a farther clear one",
         {{"Near", {0, 0, 5}}, {"Far", {9, 0, 0}}},
         {{wallAcrossZ3, {3, 2, 0.4f}}},
         "Far"},
        {"all behind walls: the nearest", {{"Near", {1, 0, 5}}, {"Far", {-2, 0, 9}}}, {{wallAcrossZ3, wide}}, "Near"},
        {"off-screen nearest loses to an on-screen one", {{"Near", {0, 0, 4}, false}, {"Far", {0, 0, 9}}}, {}, "Far"},
        {"a false visibility flag never wins", {{"Near", {0, 0, 2}, false}}, {}, "none"},
        {"out of range", {{"Far", {0, 0, 16}}}, {}, "none"},
        {"equal distances keep the query's order", {{"First", {0, 0, 6}}, {"Second", {6, 0, 0}}}, {}, "First"},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new hero, so no target is carried over from the one before.
        Hero();
        std::vector<qf::GameObject*> made;
        for (const Candidate& e : c.enemies) made.push_back(Enemy(e.at, e.onScreen, e.name));
        for (auto [centre, size] : c.walls) made.push_back(Wall(centre, size));
        Run(0.05f);
        EXPECT_EQ(Chosen(), c.expected);
        // Enemies or walls left standing would take part in the next case's search; the short run
        // gives the engine time to clear them.
        for (qf::GameObject* o : made) engine->Destroy(o);
        engine->Destroy(hero);
        Run(0.05f);
    }
}

TEST_F(TargetTest, TheChosenEnemyIsMarked) {
    Hero();
    qf::GameObject* enemy = Enemy({0, 0, 6});
    qf::GameObject* marker = Make("Glow", enemy->transform);
    // Starts dark, so finding it lit proves that the finder's own steps switched it on; Chosen is
    // not called here.
    marker->SetActive(false);
    enemy->GetComponent<EnemyHealthController>()->glowIndicator = marker;
    Run(0.05f);
    EXPECT_TRUE(marker->ActiveSelf());
}

TEST_F(TargetTest, ADeadEnemyIsNoLongerFound) {
    Hero();
    qf::GameObject* enemy = Enemy({0, 0, 6});
    Run(0.05f);
    ASSERT_EQ(Chosen(), "Enemy");
    // No frame runs between the hit and the next search, so the change of layer alone must take
    // the enemy out of it.
    enemy->GetComponent<EnemyHealthController>()->HitEffect(40);
    EXPECT_EQ(enemy->layer, qf::Layers::IgnoreBullet);
    EXPECT_EQ(Chosen(), "none");
}

TEST_F(TargetTest, ARaisedRangeCountsAtTheNextStep) {
    Hero();
    Enemy({0, 0, 18});
    Run(0.05f);
    EXPECT_EQ(Finder().NearestEnemy(), nullptr);
    Finder().attackRange = 20;
    // The finder picks up the new range in its own steps, without a direct search call: 18 lies
    // beyond the old range and within 20.
    engine->StepFrames(2);
    ASSERT_NE(Finder().NearestEnemy(), nullptr);
}

TEST_F(TargetTest, TheSearchAllocatesItsBufferOnce) {
    Hero();
    for (int i = 0; i < 10; ++i) Enemy({static_cast<float>(i) - 5, 0, 8});
    Run(0.05f);
    // Read after the first searches have filled the buffer. Later ones must keep this capacity,
    // and the size must stay at ten rather than grow with each search.
    const size_t capacity = Finder().allEnemies.capacity();
    Run(0.2f);
    EXPECT_EQ(Finder().allEnemies.size(), 10u);
    EXPECT_EQ(Finder().allEnemies.capacity(), capacity);
}

// The angel ends the level: it is the first enemy of the level's first wave.
TEST_F(TargetTest, TheAngelFreezesTimeAfterAFifthOfASecondAndFliesOnlyAfterTheResume) {
    Hero();
    qf::GameObject* mark = Make("AngelMark");
    // The body hangs under the mark because the level data names the mark as the first enemy's
    // place, and it is the body that flies.
    qf::GameObject* angelBody = Make("AngelBody", mark->transform);
    angelBody->transform->SetLocalPosition({0, 0, 0});
    qf::GameObject* angel = Make("Angel");
    angel->tag = "Angel";
    angel->transform->SetPosition({0, 0, 3});
    auto* box = angel->AddComponent<qf::BoxCollider>();
    // Centred at z 3 and 2 deep, the trigger begins at z 2, so the hero has to walk into it from
    // the origin.
    box->SetSize({2, 2, 2});
    box->SetTrigger(true);
    // The level's data as the finder reads it, through a game manager that has only that.
    qf::GameObject* levelObject = Make("Level");
    // Kept inactive so that the level manager serves here as a holder of data.
    levelObject->SetActive(false);
    auto* level = levelObject->AddComponent<LevelManager>();
    EnemyData first;
    first.enemiesPositions = mark->transform;
    WaveData wave;
    wave.enemies = {first};
    EnemiesData easy;
    easy.waveData = {wave};
    level->levelsData.enemiesData = {easy};
    auto* gm = Make("GameManager")->AddComponent<GameManager>();
    gm->levelManager = level;
    Run(0.1f);

    Controller().SetRawInput({0, 1});
    // The collider switching off marks the moment of contact, from which the times below are
    // counted.
    engine->StepUntil([&] { return !box->IsEnabled(); }, 3);
    ASSERT_FALSE(box->IsEnabled());
    Controller().SetRawInput({0, 0});
    // 0.15 s after contact time still runs, and 0.1 s later the fifth of a second is over.
    Run(0.15f);
    EXPECT_EQ(qf::Time::TimeScale(), 1);
    Run(0.1f);
    EXPECT_EQ(qf::Time::TimeScale(), 0);
    // Two seconds of frames at time scale 0 must not lift the body.
    Run(2);
    EXPECT_NEAR(angelBody->transform->GetPosition().y, 0, 0.001f);  // still while the game stands
    qf::Time::SetTimeScale(1);
    Run(3);
    EXPECT_GT(angelBody->transform->GetPosition().y, 5);
}

}  // namespace
}  // namespace quiverfall::testing

// The gameplay scene as the program loads it: the stages file, the start jump, the creation
// order the level start needs, and ten seconds of a level played headless.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/all/EngineTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Physics.h"
#include "game/core/LevelClearTrigger.h"
#include "game/core/LevelLoader.h"
#include "game/player/BulletAttack.h"
#include "game/screens/HudManager.h"
#include "game/screens/SceneLoader.h"
#include "tests/game/core/GameplayHarness.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::testing {
namespace {

class GameplaySceneTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        RegisterGameScenes(*engine);
    }
    size_t StartEvents() {
        size_t n = 0;
        for (const auto& e : Events().Recorded()) n += e.kind == "design" && e.eventId.rfind("Level:Started:", 0) == 0;
        return n;
    }
    // Calls `check` with every level the game's own stages file lists, loaded as a template.
    template <class Check>
    void ForEachGameLevel(Check check) {
        qf::RegisterPhysicsTypes();
        qf::Resources::SetAssetsRoot(qf::Resources::DefaultAssetsRoot());
        StagesResult stages = LoadStages(StagesFile());
        ASSERT_TRUE(stages.Ok()) << stages.error;
        for (const LevelLoader& stage : stages.stages)
            for (const std::string& name : stage.levelname) {
                SCOPED_TRACE(name);
                LevelTemplateResult level = LoadLevelTemplate(name);
                EXPECT_TRUE(level.Ok()) << level.error;
                if (level.Ok()) check(level);
            }
    }
};

TEST_F(GameplaySceneTest, TenSecondsFromTheFirstLevelMarkTheInstallationAndReportOneStart) {
    SetStartLevel(0, 0);
    engine->Scenes().LoadScene("DuskmarchGameplay");
    Seconds(10);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->level->name, "Meadow1");
    EXPECT_EQ(Store().GetInt("FirstStage"), 1);
    EXPECT_EQ(Store().GetInt("CurrentLevel"), 1);
    EXPECT_EQ(StartEvents(), 1u);
    EXPECT_EQ(DesignEvents("Level:Started:Meadow:Level1"), 1u);
}

// After the very-low-memory handling the hero's camera draws only to the far distance it chose,
// from the next level on; otherwise the camera keeps its own far distance.
TEST_F(GameplaySceneTest, TheHerosCameraEndsAtTheFarDistanceOfTheMemoryHandling) {
    struct Case {
        const char* name;
        float explicitFar;
        float seen;
    };
    const float authored = qf::Camera().farClipPlane;
    for (const Case& c : {Case{"never low on memory", -100, authored}, Case{"very low on memory", 50, 50}}) {
        SCOPED_TRACE(c.name);
        Constant::explicitPlayerCameraFar = c.explicitFar;
        Load();
        Seconds(1);  // the rig has framed the hero
        ASSERT_NE(qf::Camera::Main(), nullptr);
        EXPECT_EQ(qf::Camera::Main()->farClipPlane, c.seen);
    }
}

TEST_F(GameplaySceneTest, TheHubAndTheLevelExistBeforeTheRestOfTheSceneIsCreated) {
    engine->Scenes().LoadScene("DuskmarchGameplay");
    engine->StepUntil([] { return GameManager::instance.Get() != nullptr; }, 2);
    // The level manager added its three listeners while the game manager was being created,
    // before the HUD and the hero; its level-start listener comes first.
    ASSERT_TRUE(EventHandler::Instance);
    EXPECT_GE(Hub().OnLevelStart.Count(), 1u);
    EXPECT_GE(Hub().OnDeath.Count(), 2u);       // the level manager and the platform watcher
    EXPECT_GE(Hub().OnlevelClear.Count(), 1u);  // and the hero's health, once it runs
    EXPECT_TRUE(GameManager::instance->hudManager);
    EXPECT_TRUE(GameManager::instance->enemyWaveManager->levelManager);
}

TEST_F(GameplaySceneTest, ABrokenStagesFileIsReportedAndLeavesTheSceneWithoutALevel) {
    StagesResult broken = ParseStages(R"({"stages": [{"stageName": "A", "levelname": []}]})", "stages.json");
    EXPECT_FALSE(broken.Ok());
    EXPECT_NE(broken.error.find("lists no level"), std::string::npos);
    for (const char* text : {R"({"stages": []})", R"({"stages": [{"stageName": "A", "levelname": ["L1"]},
                                                              {"stageName": "A", "levelname": ["L2"]}]})",
                             R"({"stages": [{"stageName": "A", "levelname": [3]}]})", "{ not json"}) {
        SCOPED_TRACE(text);
        StagesResult r = ParseStages(text, "stages.json");
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(r.error.find("stages.json"), std::string::npos);
        EXPECT_TRUE(r.stages.empty());
    }
    StagesResult good = ParseStages(R"({"stages": [{"stageName": "A", "levelname": ["L1", "L2"]}]})", "stages.json");
    ASSERT_TRUE(good.Ok()) << good.error;
    EXPECT_EQ(good.stages[0].levelname.size(), 2u);
}

TEST_F(GameplaySceneTest, TheGamesOwnStagesAndLevelsLoadAndCheckClean) {
    ForEachGameLevel([](const LevelTemplateResult&) {});
    EXPECT_TRUE(CheckStagesFile(StagesFile()).empty());
}

// A loss can rewind the player to level index 18, so the shipped content's check refuses a stage
// without one; the reader itself still plays short stages.
TEST_F(GameplaySceneTest, TheContentCheckRefusesAStageTooShortForTheFailureRewind) {
    auto stageOf = [](const std::string& name, size_t levels) {
        std::string list;
        for (size_t i = 0; i < levels; ++i) list += (i ? ", \"" : "\"") + name + std::to_string(i) + "\"";
        return R"({"stageName": ")" + name + R"(", "levelname": [)" + list + "]}";
    };
    qf::testing::TempDir dir;
    const std::string file = dir / "stages.json";
    std::ofstream(file) << R"({"stages": [)" + stageOf("Long", 19) + ", " + stageOf("Short", 18) + "]}";
    std::vector<qf::ContentProblem> problems = CheckStagesFile(file);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].ToString(), file +
                                          ": /stages/1/levelname: stage 'Short' lists 18 levels; a lost level "
                                          "can rewind to index 18, so a stage needs 19");
    EXPECT_TRUE(LoadStages(file).Ok());
    std::ofstream(file) << R"({"stages": [{"stageName": "A", "levelname": []}]})";
    problems = CheckStagesFile(file);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].ToString(), file + ": /stages/0/levelname: stage 'A' lists no level");
}

// The blocker that keeps arrows in the yard goes only at the level clear, which the kick at a
// gate brings: standing between the hero and a gate, it would keep the hero from ever winning.
TEST_F(GameplaySceneTest, EveryLevelsArrowBlockerStandsBeyondItsGates) {
    ForEachGameLevel([](const LevelTemplateResult& level) {
        const LevelsData& data = level.levelTemplate->GetComponent<LevelManager>()->levelsData;
        if (!data.arrowStopper) return;
        const qf::Vector3 start = data.playerPosition->GetPosition();
        for (const qf::Handle<qf::GameObject>& gate : data.Gate) {
            const qf::Vector3 toGate = gate->transform->GetPosition() - start;
            const qf::Vector3 ahead = qf::math::Normalized(qf::Vector3(toGate.x, 0, toGate.z));
            const float stopper = glm::dot(data.arrowStopper->transform->GetPosition() - start, ahead);
            EXPECT_GT(stopper, glm::dot(toGate, ahead) + 1) << gate->name;
        }
    });
}

// The walls beside the gates are solid where they are drawn, so a hero steered beside a gate
// stops at the wall's face instead of walking into it, and arrows stop there too.
TEST_F(GameplaySceneTest, EveryLevelsGateWallsAreSolidWhereTheyAreDrawn) {
    ForEachGameLevel([](const LevelTemplateResult& level) {
        int walls = 0;
        std::vector<const qf::Transform*> open = {level.levelTemplate->transform};
        while (!open.empty()) {
            const qf::Transform* t = open.back();
            open.pop_back();
            for (const qf::Transform* child : t->Children()) open.push_back(child);
            if (t->gameObject->name != "GateWall") continue;
            ++walls;
            const auto* box = t->gameObject->GetComponent<qf::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->IsTrigger());
            EXPECT_TRUE(t->gameObject->CompareTag("Wall"));
            for (const qf::Transform* part : t->Children()) {
                if (part->gameObject->name == "Look") {
                    EXPECT_EQ(box->GetSize(), part->GetLocalScale());
                }
            }
        }
        EXPECT_GE(walls, 2);
    });
}

TEST_F(GameplaySceneTest, ALevelOfTheGamePlayedToItsEndLeadsToTheNextLevel) {
    qf::RegisterPhysicsTypes();
    qf::Resources::SetAssetsRoot(qf::Resources::DefaultAssetsRoot());
    int loadingBuilds = 0;
    engine->Scenes().Register("Loading", [&] { ++loadingBuilds; });
    engine->Scenes().LoadScene("DuskmarchGameplay");
    Seconds(2);  // level start, the walk-in mark, the spawn
    ASSERT_TRUE(GameManager::instance && GameManager::instance->levelManager);
    EXPECT_EQ(GameManager::instance->level->name, "Duskmarch1");
    qf::GameObject* wave = Level().levelsData.PlatformOneEnemiesWaves[0].Get();
    std::vector<qf::GameObject*> enemies = EnemiesIn(wave);
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(Watcher().currentPlateformEnemies.size(), 2u);  // found by the watcher's volume
    for (qf::GameObject* enemy : enemies) {
        Kill(enemy);
        Seconds(1.1f);
    }
    qf::GameObject* gate = Level().levelsData.Gate[0].Get();
    EXPECT_TRUE(gate->GetComponent<qf::BoxCollider>()->IsEnabled());
    qf::GameObject* exit = Level().levelsData.levelClearTrigger.Get();
    EXPECT_TRUE(exit->ActiveSelf());

    qf::Transform* hero = GameManager::instance->player->transform;
    hero->SetPosition(gate->transform->GetPosition());
    Frames(3);  // the kick: the win is stored and the hero is sent on to the exit
    EXPECT_EQ(Prefs().GetStage("Duskmarch"), 1);
    EXPECT_EQ(Prefs().GetFillbarValue(), 1);
    EXPECT_EQ(DesignEvents("Level:Complete:Duskmarch:Level1"), 1u);
    auto* controller = GameManager::instance->player->GetComponent<PlayerController>();
    EXPECT_EQ(controller->targetPos.Get(), exit->GetComponent<LevelClearTrigger>()->playerTarget.Get());
    hero->SetPosition(exit->transform->GetPosition());
    Seconds(1.5f);
    EXPECT_EQ(loadingBuilds, 1);
    EXPECT_EQ(SceneLoader::_SceneName, "DuskmarchGameplay");
    EXPECT_EQ(Store().GetInt(LevelManager::ReverseEffectKey), 1);

    engine->Scenes().LoadScene(SceneLoader::_SceneName);
    ASSERT_TRUE(engine->StepUntil([] { return GameManager::instance.Get() != nullptr; }, 2));
    EXPECT_EQ(GameManager::instance->level->name, "Duskmarch2");
}

// Home tapped while the exit waits to load the next level: the menu is what loads, however late
// in the wait the tap comes.
TEST_F(GameplaySceneTest, HomeDuringTheExitsWaitLeadsToTheMenu) {
    qf::RegisterPhysicsTypes();
    qf::Resources::SetAssetsRoot(qf::Resources::DefaultAssetsRoot());
    engine->Scenes().Register("Loading", [] {});
    engine->Scenes().LoadScene("DuskmarchGameplay");
    Seconds(2);
    ASSERT_TRUE(GameManager::instance && GameManager::instance->levelManager && GameManager::instance->hudManager);
    for (qf::GameObject* enemy : EnemiesIn(Level().levelsData.PlatformOneEnemiesWaves[0].Get())) {
        Kill(enemy);
        Seconds(1.1f);
    }
    qf::Transform* hero = GameManager::instance->player->transform;
    hero->SetPosition(Level().levelsData.Gate[0]->transform->GetPosition());
    Frames(3);  // the kick: the win is stored and the hero is sent on to the exit
    hero->SetPosition(Level().levelsData.levelClearTrigger->transform->GetPosition());
    Seconds(0.95f);  // the exit waits 1 s
    GameManager::instance->hudManager->Home();
    Seconds(1.5f);
    EXPECT_EQ(SceneLoader::_SceneName, SceneNameText(SceneName::DuskmarchMainMenu));
}

// The hero's bow: one release sound for every arrow a volley launches, whatever the pattern.
TEST_F(GameplaySceneTest, EachArrowOfAVolleyPlaysTheBowSoundOnce) {
    qf::RegisterEngineTypes();  // the hero template needs them all
    qf::Resources::SetAssetsRoot(qf::Resources::DefaultAssetsRoot());
    engine->Scenes().LoadScene("DuskmarchGameplay");
    Seconds(2);
    ASSERT_TRUE(GameManager::instance && GameManager::instance->player);
    auto* launcher = GameManager::instance->player->GetComponent<BulletAttack>();
    ASSERT_TRUE(launcher);
    struct Case {
        BulletType pattern;
        size_t arrows;
    };
    for (Case c : {Case{BulletType::single, 1},
                   Case{BulletType::multipleForward, launcher->directionFrontSlightLeftRight.size()},
                   Case{BulletType::MultipleLeftRight, launcher->directionLeftRightFront.size()}}) {
        SCOPED_TRACE(static_cast<int>(c.pattern));
        launcher->bulletType = c.pattern;
        const size_t before = qf::AudioSystem::Get().PlayCount(qf::sounds::ArrowRelease);
        launcher->Fire();
        EXPECT_EQ(qf::AudioSystem::Get().PlayCount(qf::sounds::ArrowRelease) - before, c.arrows);
    }
}

}  // namespace
}  // namespace quiverfall::testing

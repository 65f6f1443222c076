// Waves, platforms and gates: the order of waves on one platform, the platforms of a level
// activated together, which gates open, the win stored once, the door kick and break, the exit
// and the tutorial triggers, and the platform watchers on real trigger volumes.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "game/core/BreakTheDoor.h"
#include "game/core/LevelClearTrigger.h"
#include "game/core/ontriggerAction.h"
#include "game/core/triggeraction.h"
#include "game/player/PlayerAnimationController.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

// Plays small levels from the first wave to the exit. Killing the enemies on a watched platform
// leads, after a short delay, to a check that starts later waves or opens gates; a kick at an
// opened gate stores the win, and only then does the exit load another scene. These steps share
// the level's data, above all its enemy count and gates, and the sequencer's isClear, which stays
// true until a win is stored. Tests therefore build the level first, close its gates, let it
// start, and only then kill or kick.
class LevelClearCounter : public qf::Component {
    QF_COMPONENT(LevelClearCounter)
public:
    int clears = 0;
    void Heard() { ++clears; }
};

// The helpers reach the level through the game manager and the level data, so a level must be
// built before any of them is used.
class WavesTest : public GameplayTest {
protected:
    // Returns the level's own list, not a copy. Any number other than 1 or 2 selects the third
    // platform.
    std::vector<qf::Handle<qf::GameObject>>& Waves(int platform) {
        LevelsData& d = Level().levelsData;
        return platform == 1   ? d.PlatformOneEnemiesWaves
               : platform == 2 ? d.PlatformTwoEnemiesWaves
                               : d.PlatformThreeEnemiesWaves;
    }
    // The index must be below the number of waves the platform has.
    qf::GameObject* WaveOf(int platform, size_t i = 0) { return Waves(platform)[i].Get(); }
    EnemyWaveManager& Sequencer() { return *GameManager::instance->enemyWaveManager; }
    // Gates start closed: their trigger is off until the level opens them.
    void CloseGates() {
        // Call this once for each built level, before GateOpen, which reads the collider added
        // here.
        for (auto& gate : Level().levelsData.Gate) {
            auto* box = gate->AddComponent<qf::BoxCollider>();
            box->SetTrigger(true);
            box->SetEnabled(false);
        }
    }
    bool GateOpen(size_t i) { return Level().levelsData.Gate[i]->GetComponent<qf::BoxCollider>()->IsEnabled(); }
    // Kills the enemies of a wave that stand on watcher `watcher` one after another, each after
    // the clear check of the one before.
    void ClearWave(qf::GameObject* wave, size_t watcher = 0) {
        // The enemies are put on the watcher before the first kill, because the clear check
        // depends on which enemies the platform still holds.
        StandOn(watcher, wave);
        // The list of enemies is fetched once, before the first death, so kills do not change what
        // the loop visits.
        for (qf::GameObject* e : EnemiesIn(wave)) {
            Kill(e);
            // The check follows a death after a delay; 1.1 s is long enough for it to have run.
            Seconds(1.1f);
        }
    }
    // One frame lets the components start, and the further 1.6 s cover the wait until the first
    // wave is up.
    void Start() {
        Frames(1);
        Seconds(1.6f);
    }
    // Tests hand this collider straight to OnTriggerEnter, so the hero need not physically overlap
    // the trigger.
    qf::Collider& HeroCollider() { return *GameManager::instance->player->GetComponent<qf::CharacterController>(); }
    // Only clears raised after this call are counted, so it has to come before the kick under
    // test.
    LevelClearCounter* CountClears() {
        auto* counter = Make("Counter")->AddComponent<LevelClearCounter>();
        Hub().OnlevelClear.Add(counter, &LevelClearCounter::Heard);
        return counter;
    }
    // Builds a gate with two loose pieces. They begin kinematic and without gravity, so they hang
    // still until the break, and both switches show whether it has happened.
    BreakTheDoor* MakeDoor() {
        qf::GameObject* gate = Make("Gate");
        gate->AddComponent<qf::BoxCollider>()->SetTrigger(true);
        auto* door = gate->AddComponent<BreakTheDoor>();
        for (const char* name : {"Left", "Right"}) {
            qf::GameObject* piece = Make(name, gate->transform);
            piece->AddComponent<qf::BoxCollider>();
            auto* body = piece->AddComponent<qf::Rigidbody>();
            body->SetKinematic(true);
            body->SetUseGravity(false);
            door->doorRigidbody.emplace_back(body);
        }
        return door;
    }
};

TEST_F(WavesTest, OnePlatformWithThreeWavesStartsThemInOrder) {
    BuildLevel("ThreeWaves");
    CloseGates();
    Start();
    EXPECT_TRUE(WaveOf(1, 0)->ActiveSelf());
    EXPECT_FALSE(WaveOf(1, 1)->ActiveSelf());
    ClearWave(WaveOf(1, 0));
    EXPECT_TRUE(WaveOf(1, 1)->ActiveSelf());
    EXPECT_FALSE(WaveOf(1, 2)->ActiveSelf());
    // The wave number counts from zero: after the first wave is cleared the second one runs, as
    // number 1.
    EXPECT_EQ(Sequencer().wave, 1);
    ClearWave(WaveOf(1, 1));
    EXPECT_TRUE(WaveOf(1, 2)->ActiveSelf());
    EXPECT_FALSE(GateOpen(0));
    ClearWave(WaveOf(1, 2));
    // Gates and exit wait for this count to reach 0, which happens only with the third wave; after
    // two cleared waves the first gate was still shut.
    EXPECT_EQ(Level().levelsData.numOfEnemies, 0);
    EXPECT_TRUE(GateOpen(0));
    EXPECT_TRUE(GateOpen(1));
    EXPECT_FALSE(GateOpen(2));  // never a third gate
    EXPECT_TRUE(Level().levelsData.levelClearTrigger->ActiveSelf());
}

TEST_F(WavesTest, AfterTheLastWaveTheGatesWaitForTheLastEnemyOfTheLevel) {
    BuildLevel("ThreeWaves");
    CloseGates();
    // The three waves hold four enemies together, so clearing them takes the count from 5 to 1 and
    // not to 0.
    Level().levelsData.numOfEnemies = 5;  // one more enemy somewhere off the platform
    Start();
    for (size_t w = 0; w < 3; ++w) ClearWave(WaveOf(1, w));
    EXPECT_EQ(Level().levelsData.numOfEnemies, 1);
    EXPECT_FALSE(GateOpen(0));
    EXPECT_FALSE(Level().levelsData.levelClearTrigger->ActiveSelf());
}

TEST_F(WavesTest, SeveralPlatformsActivateBothLaterWavesTogether) {
    BuildLevel("ThreePlatforms");
    CloseGates();
    Start();
    EXPECT_TRUE(WaveOf(1)->ActiveSelf());
    EXPECT_FALSE(WaveOf(2)->ActiveSelf());
    ClearWave(WaveOf(1));
    // Clearing platform one starts platforms two and three in the same check, unlike several waves
    // on one platform, which come one at a time.
    EXPECT_TRUE(WaveOf(2)->ActiveSelf());
    EXPECT_TRUE(WaveOf(3)->ActiveSelf());
    EXPECT_FALSE(GateOpen(0));
    // The watched first platform stays empty; the last death of the level opens the gate.
    Kill(EnemiesIn(WaveOf(2))[0]);
    // No enemy is placed on a watcher here. One enemy is still alive on platform three, so the
    // level's count is above 0 and the gate stays shut.
    Seconds(1.1f);
    EXPECT_FALSE(GateOpen(0));
    Kill(EnemiesIn(WaveOf(3))[0]);
    Seconds(1.1f);
    EXPECT_TRUE(GateOpen(0));
}

// The content check refuses this shape; a level changed after its check still plays safely.
TEST_F(WavesTest, SeveralPlatformsWithSeveralWavesStartOnlyTheFirstWave) {
    BuildLevel("PlatformsAndWaves");
    Level().levelsData.enemyWave = EnemyWaves::multipleEnemyWave;
    Start();
    ClearWave(WaveOf(1));
    // ClearWave has already waited for the clear check, so these waves are off because the check
    // started nothing, not because it has yet to run.
    EXPECT_FALSE(WaveOf(2)->ActiveSelf());
    EXPECT_FALSE(WaveOf(3)->ActiveSelf());
}

TEST_F(WavesTest, OnlyTheFirstTwoGatesOpen) {
    for (size_t gates : {1u, 2u, 3u}) {
        SCOPED_TRACE(gates);
        // A new level for each round brings back all its gates and avoids adding a second collider
        // to one.
        Load({{"Solo", {"ThreeWaves"}}});
        // The level has three gates, so this only shortens the list. It comes before CloseGates,
        // which touches each gate left in it.
        Level().levelsData.Gate.resize(gates);
        CloseGates();
        Level().levelsData.numOfEnemies = 0;
        // The check is called directly with the count set to 0, so no waves need to be played.
        Sequencer().CheckAndHandleGates();
        for (size_t i = 0; i < gates; ++i) EXPECT_EQ(GateOpen(i), i < 2) << "gate " << i;
        Sequencer().EnableGate(7);  // past the last gate: ignored
    }
}

TEST_F(WavesTest, ASingleWaveLevelOpensItsGateAsSoonAsThePlatformIsEmpty) {
    BuildLevel("ThreeWaves");
    CloseGates();
    // In this mode the emptied platform alone decides. The enemies of the later waves still count,
    // so only gate 0 opens and the exit stays off.
    Level().levelsData.enemyWave = EnemyWaves::singleEnemyWave;
    Start();
    ClearWave(WaveOf(1, 0));
    EXPECT_TRUE(GateOpen(0));  // the emptied platform's gate, enemies elsewhere or not
    EXPECT_FALSE(GateOpen(1));
    EXPECT_FALSE(Level().levelsData.levelClearTrigger->ActiveSelf());
}

TEST_F(WavesTest, TwoKicksOfAnOpenedGateStoreTheWinOnce) {
    Build();
    Start();
    LevelClearCounter* clears = CountClears();
    EnemiesGone();
    BreakTheDoor* door = MakeDoor();
    door->OnTriggerEnter(HeroCollider());
    // The second kick must find the win already stored: the stage index goes from 0 to 1, not to
    // 2, and listeners hear one clear.
    door->OnTriggerEnter(HeroCollider());
    EXPECT_EQ(Prefs().GetStage("Meadow"), 1);
    EXPECT_EQ(clears->clears, 1);
    EXPECT_FALSE(Sequencer().isClear);
    EXPECT_EQ(door->player.Get(), GameManager::instance->player.Get());
}

TEST_F(WavesTest, ADeadHeroInAnOpenedGateKicksNothingAndARevivedOneKicksOnItsNextStep) {
    Build();
    Start();
    LevelClearCounter* clears = CountClears();
    EnemiesGone();
    BreakTheDoor* door = MakeDoor();
    Hub().OnPlayerDeathInvoke();
    door->OnTriggerEnter(HeroCollider());
    // Longer than the delay between a kick and the break, so pieces that are still kinematic show
    // that no break was even scheduled.
    Seconds(1.1f);
    EXPECT_EQ(Prefs().GetStage("Meadow"), 0);
    EXPECT_EQ(clears->clears, 0);
    EXPECT_TRUE(door->doorRigidbody[0]->IsKinematic());
    Hub().OnPlayerReviveInvoke();
    // The same door is used again: an entry by a dead hero must not use up the door's one kick.
    door->OnTriggerEnter(HeroCollider());
    EXPECT_EQ(Prefs().GetStage("Meadow"), 1);
    EXPECT_EQ(clears->clears, 1);
}

TEST_F(WavesTest, AKickWhileEnemiesRemainStoresNothingButBreaksTheDoor) {
    Build();
    Start();
    // One remaining enemy is enough to hold the win back; breaking the door does not depend on the
    // count.
    Level().levelsData.numOfEnemies = 1;
    LevelClearCounter* clears = CountClears();
    BreakTheDoor* door = MakeDoor();
    door->OnTriggerEnter(HeroCollider());
    EXPECT_EQ(Prefs().GetStage("Meadow"), 0);
    EXPECT_EQ(clears->clears, 0);
    // The break comes between 0.9 s and 1.1 s after the kick, and the two waits look at the door
    // on either side of it.
    Seconds(0.9f);
    EXPECT_TRUE(door->doorRigidbody[0]->IsKinematic());
    Seconds(0.2f);
    for (auto& piece : door->doorRigidbody) {
        EXPECT_FALSE(piece->IsKinematic());
        EXPECT_TRUE(piece->UsesGravity());
        EXPECT_EQ(piece->gameObject->layer, qf::Layers::Door);
    }
    EXPECT_FALSE(door->GetComponent<qf::BoxCollider>()->IsEnabled());
}

TEST_F(WavesTest, TheBreakPushesEachPieceForwardBetweenTheForceBounds) {
    Build();
    Frames(1);
    EnemiesGone();
    BreakTheDoor* door = MakeDoor();
    Frames(1);
    // Calling the break directly skips the kick and its delay.
    door->DoorMovement();
    // The push becomes a velocity only when physics steps, so one frame has to pass before it is
    // read.
    Frames(1);
    for (auto& piece : door->doorRigidbody) {
        float forward = piece->GetVelocity().z;
        EXPECT_GE(forward, 14.5f);
        EXPECT_LE(forward, 20.5f);
    }
}

TEST_F(WavesTest, TheKickThatStoresTheWinWalksTheHeroToTheExitsTargetAndHidesTheJoystick) {
    Build();
    Start();
    GameManager& gm = *GameManager::instance;
    qf::GameObject* exit = Level().levelsData.levelClearTrigger.Get();
    qf::Transform* beyond = Make("Beyond")->transform;
    // The door is given no target of its own; the kick finds this one through the exit object
    // named in the level data.
    exit->AddComponent<LevelClearTrigger>()->playerTarget = beyond;
    ASSERT_TRUE(Hud().joySticks->ActiveSelf());
    EnemiesGone();
    MakeDoor()->OnTriggerEnter(HeroCollider());
    EXPECT_FALSE(Sequencer().isClear) << "the win is stored";
    EXPECT_FALSE(Hud().joySticks->ActiveSelf());
    auto* controller = gm.player->GetComponent<PlayerController>();
    // Dynamic means the hero walks to targetPos without the joystick. Under the player's control
    // the value is Static, as the next test expects.
    EXPECT_EQ(controller->playerMovement, PlayerController::PlayerMovement::Dynamic);
    EXPECT_EQ(controller->targetPos.Get(), beyond);
}

TEST_F(WavesTest, AKickThatStoresNoWinLeavesThePlayerInControl) {
    // One platform, one wave: its gate opens when the platform is empty, with enemies elsewhere.
    BuildLevel("ThreeWaves");
    CloseGates();
    Level().levelsData.enemyWave = EnemyWaves::singleEnemyWave;
    Start();
    ClearWave(WaveOf(1, 0));
    ASSERT_TRUE(GateOpen(0));
    // This is what separates the case from a real win: the gate is open while enemies remain
    // elsewhere in the level.
    ASSERT_GT(Level().levelsData.numOfEnemies, 0);
    qf::GameObject* exit = Level().levelsData.levelClearTrigger.Get();
    exit->AddComponent<LevelClearTrigger>()->playerTarget = Make("Beyond")->transform;
    BreakTheDoor* door = MakeDoor();
    door->OnTriggerEnter(HeroCollider());
    EXPECT_TRUE(Sequencer().isClear) << "nothing stored";
    EXPECT_TRUE(Hud().joySticks->ActiveSelf());
    EXPECT_EQ(GameManager::instance->player->GetComponent<PlayerController>()->playerMovement,
              PlayerController::PlayerMovement::Static);
    Seconds(1.1f);
    EXPECT_FALSE(door->doorRigidbody[0]->IsKinematic()) << "the door still breaks";
}

TEST_F(WavesTest, TheExitLoadsTheNextLevelOnlyAfterAStoredWin) {
    int loadingBuilds = 0;
    // The counter rises each time the scene is built, so it tells whether the exit really led to a
    // load.
    engine->Scenes().Register("Loading", [&] { ++loadingBuilds; });
    Build();
    Start();
    qf::GameObject* exit = Level().levelsData.levelClearTrigger.Get();
    auto* trigger = exit->AddComponent<LevelClearTrigger>();
    auto* box = exit->AddComponent<qf::BoxCollider>();
    box->SetTrigger(true);
    // Switched on by hand, because without a win the level leaves its exit off.
    exit->SetActive(true);
    trigger->OnTriggerEnter(HeroCollider());
    Seconds(1.5f);
    EXPECT_EQ(loadingBuilds, 0) << "no win stored: the level is not left";
    // The refused entry must leave the trigger enabled, or the entry after the win could not fire.
    EXPECT_TRUE(box->IsEnabled());
    EnemiesGone();
    Sequencer().CheckAndHandleLevelClear();
    trigger->OnTriggerEnter(HeroCollider());
    Seconds(1.5f);
    EXPECT_EQ(loadingBuilds, 1);
}

TEST_F(WavesTest, TheExitLoadsTheLoadingSceneWithTheGameplaySceneAsTargetOnce) {
    for (bool withLoader : {false, true}) {
        SCOPED_TRACE(withLoader);
        int loadingBuilds = 0;
        // The lambda refers to this round's own counter, so the scene is registered anew in each
        // round.
        engine->Scenes().Register("Loading", [&] { ++loadingBuilds; });
        Load();
        if (withLoader && !SceneLoader::Instance) Make("SceneLoader")->AddComponent<SceneLoader>();
        // Starts from a different name, so a later change can only come from the exit.
        SceneLoader::_SceneName = "DuskmarchMainMenu";
        Seconds(2);
        qf::GameObject* exit = Level().levelsData.levelClearTrigger.Get();
        auto* box = exit->AddComponent<qf::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({2, 2, 2});
        exit->AddComponent<LevelClearTrigger>();
        exit->SetActive(true);
        EnemiesGone();
        Sequencer().CheckAndHandleLevelClear();  // the kick stored the win
        qf::Transform* hero = GameManager::instance->player->transform;
        auto step = [&](qf::Vector3 at) {
            hero->SetPosition(at);
            Frames(3);
        };
        step(exit->transform->GetPosition());  // in: the exit fires
        // The box reaches 1 unit from its centre, so 10 units away is clearly outside and the next
        // step is a true second entry.
        step(exit->transform->GetPosition() + qf::Vector3(0, 0, 10));
        step(exit->transform->GetPosition());  // in again: nothing
        // The target is not written on entry but after a delay, together with the load.
        EXPECT_EQ(SceneLoader::_SceneName, "DuskmarchMainMenu");
        Seconds(1.5f);
        EXPECT_EQ(SceneLoader::_SceneName, "DuskmarchGameplay");
        EXPECT_EQ(loadingBuilds, 1);
        EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Loading");
    }
}

TEST_F(WavesTest, PlatformWatchersFollowLiveEnemiesThroughTheirVolumes) {
    Build();
    Frames(1);
    qf::GameObject* volume = Make("Watcher");
    volume->AddComponent<qf::BoxCollider>()->SetTrigger(true);
    volume->GetComponent<qf::BoxCollider>()->SetSize({4, 4, 4});
    auto* watcher = volume->AddComponent<PlateformController>();
    auto enemy = [&](const char* name, const char* tag) {
        qf::GameObject* e = Make(name);
        e->tag = tag;
        // The enemies start outside the volume, which reaches 2 units from the origin, so moving
        // them in crosses its edge with the watcher already present.
        e->transform->SetPosition({20, 0, 0});
        e->AddComponent<qf::BoxCollider>();
        e->AddComponent<qf::Rigidbody>()->SetKinematic(true);
        e->AddComponent<EnemyHealthController>();
        return e;
    };
    qf::GameObject* goblin = enemy("Goblin", "enemy");
    qf::GameObject* cyclops = enemy("Cyclops", "enemy");
    // Differs from the other two only in its tag, which shows that the tag decides who is listed.
    qf::GameObject* stranger = enemy("Stranger", "Untagged");
    for (qf::GameObject* e : {goblin, cyclops, stranger}) e->transform->SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_EQ(watcher->currentPlateformEnemies.size(), 2u);
    cyclops->transform->SetPosition({20, 0, 0});
    Frames(3);
    ASSERT_EQ(watcher->currentPlateformEnemies.size(), 1u);
    EXPECT_EQ(watcher->currentPlateformEnemies[0].Get(), goblin);
    Kill(goblin);
    // Checked without a frame in between: a death takes the enemy off the list at once, without
    // waiting for it to leave the volume.
    EXPECT_TRUE(watcher->currentPlateformEnemies.empty());
    Frames(3);  // untagged now: never added again
    EXPECT_TRUE(watcher->currentPlateformEnemies.empty());
}

TEST_F(WavesTest, TheTutorialDoorOpensArmsTheExitAndCountsAPassOnce) {
    Build();
    Frames(1);
    qf::GameObject* door = Make("Door");
    qf::GameObject* leaf = Make("Leaf", door->transform);
    auto* animator = leaf->AddComponent<qf::Animator>();
    // Begins disabled so that its later state shows the trigger's work. It sits on a child, while
    // the trigger is given only the parent door.
    animator->SetEnabled(false);
    qf::GameObject* trigger = Make("TutorialTrigger");
    auto* box = trigger->AddComponent<qf::BoxCollider>();
    box->SetTrigger(true);
    auto* action = trigger->AddComponent<triggeraction>();
    action->door = door;
    Hud().tutorialCanvas->SetActive(true);
    Frames(1);
    qf::Transform* hero = GameManager::instance->player->transform;
    // The hero goes in, out and in again. FirstPlay must end at 1 and not 2, since the first pass
    // turns the trigger off.
    for (float z : {0.0f, 10.0f, 0.0f}) {
        hero->SetPosition({0, 0, z});
        Frames(3);
    }
    EXPECT_TRUE(animator->IsEnabled());
    EXPECT_TRUE(Level().levelsData.levelClearTrigger->ActiveSelf());
    EXPECT_FALSE(Hud().tutorialCanvas->ActiveSelf());
    EXPECT_EQ(Prefs().GetFirstPlay(), 1);
    EXPECT_FALSE(box->IsEnabled());
}

TEST_F(WavesTest, TheTutorialMarkerPutsOutItsEffectWhenTheHeroStepsOnIt) {
    Build();
    Frames(1);
    qf::GameObject* marker = Make("Marker");
    marker->AddComponent<qf::BoxCollider>()->SetTrigger(true);
    qf::GameObject* particle = Make("Particle", marker->transform);
    marker->AddComponent<ontriggerAction>()->particle = particle;
    // Capture begins after the set-up and no frame runs, so the one line expected can only come
    // from the trigger call.
    qf::PlatformLog::StartCapture();
    marker->GetComponent<ontriggerAction>()->OnTriggerEnter(HeroCollider());
    EXPECT_FALSE(particle->ActiveSelf());
    ASSERT_EQ(qf::PlatformLog::Lines().size(), 1u);
    EXPECT_EQ(qf::PlatformLog::Lines()[0], std::make_pair(qf::LogLevel::Info, std::string("player")));
}

}  // namespace
}  // namespace quiverfall::testing

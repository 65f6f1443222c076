// The level manager: the spawn by difficulty and its timing, the one-second clear check, ad
// preloading from the third level, the white fades, coin collection and the progress bar.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/screens/LerpToTarget.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

// Plays the level manager on the headless engine and reads the outcome from the level, the HUD,
// the preferences and the recorded events. A test writes the preferences first, then builds or
// loads the scene, then steps frames or seconds, because the new scene starts from what is stored.
// Build leaves the first frame to the test, which can still subscribe or change flags, while Load
// returns after it. Deadlines are tested from both sides, with one look shortly before and one
// shortly after. This component counts level starts and in one test merely lends itself as the
// owner of a routine.
class LevelStartCounter : public qf::Component {
    QF_COMPONENT(LevelStartCounter)
public:
    int starts = 0;
    void Heard() { ++starts; }
};

class LevelManagerTest : public GameplayTest {
protected:
    void Returning() { Store().SetInt("FirstStage", 1); }
    qf::GameObject* Wave(size_t i) { return Level().levelsData.PlatformOneEnemiesWaves[i].Get(); }
    // Runs the level start and the spawn 1.5 s later.
    void Spawn() {
        Frames(1);
        // The spawn is due at 1.5 s, so 1.6 leaves a margin of 0.1 s. An angel level spawns at 2 s
        // and would need a longer wait.
        Seconds(1.6f);
    }
};

TEST_F(LevelManagerTest, OnlyTheListsOfTheLevelsDifficultySpawnEachInArrayOrder) {
    BuildLevel("Spawn");
    Spawn();
    qf::GameObject* wave = Level().levelsData.PlatformOneEnemiesWaves[0].Get();
    EXPECT_TRUE(wave->ActiveSelf());
    qf::Transform* a = wave->transform->Find("A");
    qf::Transform* b = wave->transform->Find("B");
    qf::Transform* c = wave->transform->Find("C");
    EXPECT_EQ(a->ChildCount(), 0u);  // an easy entry on a hard level
    ASSERT_EQ(b->ChildCount(), 1u);
    ASSERT_EQ(c->ChildCount(), 1u);  // a second hard list spawns too
    qf::GameObject* thrower = b->GetChild(0)->gameObject;
    EXPECT_TRUE(thrower->ActiveInHierarchy());
    // The enemy is a child of its mark and inherits its scale, so a mark of any other size would
    // resize the enemy.
    EXPECT_EQ(b->GetLocalScale(), qf::Vector3(1));
    EXPECT_NEAR(glm::distance(thrower->transform->GetPosition(), b->GetPosition()), 0, 1e-4);
}

TEST_F(LevelManagerTest, ARangedEnemyTakesTheLevelsValuesAndOthersKeepTheirTemplates) {
    BuildLevel("Spawn");
    Spawn();
    qf::GameObject* wave = Level().levelsData.PlatformOneEnemiesWaves[0].Get();
    auto* thrower = wave->transform->Find("B")->GetChild(0)->gameObject->GetComponent<TestThrower>();
    ASSERT_NE(thrower, nullptr);
    EXPECT_FLOAT_EQ(thrower->totalHealth, 70);
    EXPECT_FLOAT_EQ(thrower->attackRange, 9);
    EXPECT_FLOAT_EQ(thrower->followRange, 4);
    EXPECT_FLOAT_EQ(thrower->minTime, 1.5f);
    EXPECT_FLOAT_EQ(thrower->maxTime, 3);
    // The patrol points arrive as transforms of the wave's own container, in the order of the
    // list, so the first one is P1.
    ASSERT_EQ(thrower->petrollingPointss.size(), 2u);
    EXPECT_EQ(thrower->petrollingPointss[0].Get(), wave->transform->Find("P1"));
    // The enemy at C is not a ranged one: it has no component that could take the level's values.
    EXPECT_EQ(wave->transform->Find("C")->GetChild(0)->gameObject->GetComponent<ProjectileEnemiesBase>(), nullptr);
}

TEST_F(LevelManagerTest, TheContentCheckRefusesAnEnemyCountOtherThanTheWavesSpawnAtTheLevelsDifficulty) {
    std::ifstream in(qf::testing::FixturesDir() / "levels/LevelsNew/Spawn.json");
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string spawn((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Spawn has one easy enemy and two hard ones, and is a hard level counting two.
    struct Case {
        const char* difficulty;
        int count;
        const char* problem;  // empty: the level passes
    } cases[] = {
        {"Hard", 2, ""},
        {"Hard", 3, "levelsData.numOfEnemies is 3 but its waves spawn 2 enemies at its difficulty Hard"},
        {"Hard", 1, "levelsData.numOfEnemies is 1 but its waves spawn 2 enemies at its difficulty Hard"},
        {"Easy", 1, ""},
        {"Medium", 0, "levelsData.enemiesData has no enemy at the level's difficulty Medium, so its gates never open"},
    };
    qf::testing::TempDir dir;
    const std::string file = dir / "Spawn.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.difficulty) + " " + std::to_string(c.count));
        std::string text = spawn;
        // 17 is the length of the text being replaced, and 25 that of the difficulty below. If the
        // fixture is reformatted, find returns npos and replace throws, so the test cannot go on
        // with an unchanged level.
        text.replace(text.find("\"numOfEnemies\": 2"), 17, "\"numOfEnemies\": " + std::to_string(c.count));
        text.replace(text.find("\"difficultyLevel\": \"Hard\""), 25,
                     "\"difficultyLevel\": \"" + std::string(c.difficulty) + "\"");
        std::ofstream(file, std::ios::trunc) << text;
        std::vector<qf::ContentProblem> problems = CheckLevelFile(file);
        if (*c.problem == 0) {
            EXPECT_TRUE(problems.empty()) << problems.front().ToString();
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].ToString(), file + ": /: " + c.problem);
        }
    }
}

TEST_F(LevelManagerTest, ADifficultyWithoutAListSpawnsNoEnemy) {
    BuildLevel("Spawn");
    // Set between the build and the first frame, so the level start and the spawn both see the new
    // difficulty.
    Level().difficultyLevel = DifficultyLevel::Tutorial;
    Spawn();
    EXPECT_TRUE(EnemiesIn(Wave(0)).empty());
}

TEST_F(LevelManagerTest, TheSpawnIsScheduledByTheKindOfLevel) {
    struct Case {
        bool angel;
        bool abilities;
        float at;  // seconds after the start; 0: not scheduled
    };
    // The angel flag decides first: with it the spawn comes at 2 s whether or not the level has
    // abilities. Abilities alone schedule no spawn.
    for (Case c : {Case{false, false, 1.5f}, Case{true, true, 2.0f}, Case{true, false, 2.0f}, Case{false, true, 0}}) {
        SCOPED_TRACE(::testing::Message() << "angel " << c.angel << " abilities " << c.abilities);
        Load();
        // Load has already run the first frame, so the spawn of an ordinary start is pending. Left
        // in place, it would show the HUD panel at 1.5 s and spoil the cases that expect 2 s or
        // nothing.
        Level().CancelInvoke("InvokeEnemies");  // replaced by the start of a level with these flags
        Level().isAngleLevel = c.angel;
        Level().haveAbilities = c.abilities;
        Level().OnlevelStart();
        qf::GameObject* hudPannel = Hud().hudPannel.Get();
        // The HUD panel stands for the spawn here. For a spawn at 1.5 s it is looked at after 1.4
        // s and again after 1.6 s; with nothing scheduled, it must still be hidden after 5 s.
        Seconds(c.at ? c.at - 0.1f : 5);
        EXPECT_FALSE(hudPannel->ActiveSelf());
        if (!c.at) continue;
        Seconds(0.2f);
        EXPECT_TRUE(hudPannel->ActiveSelf());
        EXPECT_EQ(Prefs().GetCanPlay(), 1);
    }
}

TEST_F(LevelManagerTest, TheLevelStartPlacesTheHeroAndHidesTheJoystickUntilTheSpawnWhenItWalksIn) {
    BuildLevel("ThreeWaves");
    Frames(1);
    GameManager& gm = *GameManager::instance;
    EXPECT_NEAR(glm::distance(gm.player->transform->GetPosition(), Level().levelsData.playerPosition->GetPosition()), 0,
                1e-4);
    EXPECT_FALSE(Hud().joySticks->ActiveSelf());
    // Halfway to the spawn the hero is already walking to its target, with the joystick still
    // hidden.
    Seconds(0.75f);
    auto* controller = gm.player->GetComponent<PlayerController>();
    EXPECT_EQ(controller->playerMovement, PlayerController::PlayerMovement::Dynamic);
    EXPECT_EQ(controller->targetPos.Get(), Level().levelsData.playerTargetPos.Get());
    // Now 1.75 s after the start, past the spawn at 1.5 s, which brings the joystick back.
    Seconds(1);
    EXPECT_TRUE(Hud().joySticks->ActiveSelf());
}

TEST_F(LevelManagerTest, TheClearCheckRunsOneSecondAfterADeath) {
    BuildLevel("ThreeWaves");
    Spawn();
    std::vector<qf::GameObject*> first = EnemiesIn(Wave(0));
    ASSERT_EQ(first.size(), 2u);
    // The clear check counts the living on the watched platform, so the enemies must stand there
    // for the second one to hold back the next wave.
    StandOn(0, Wave(0));
    Kill(first[0]);
    EXPECT_EQ(Watcher().currentPlateformEnemies.size(), 1u);  // dropped at once
    Seconds(0.9f);
    EXPECT_EQ(Level().levelsData.numOfEnemies, 4);
    // The looks at 0.9 s and 1.1 s enclose the check at 1 s. The level's count falls from 4 to 3
    // only then, while the watcher's list shrank with the death itself.
    Seconds(0.2f);
    EXPECT_EQ(Level().levelsData.numOfEnemies, 3);
    EXPECT_FALSE(Wave(1)->ActiveSelf());  // the platform still holds an enemy
}

// The clear check counts the living on the watched platform, so it does not matter whether the
// watcher heard of the deaths before the level did, or at all.
TEST_F(LevelManagerTest, TheClearCheckDoesNotRestOnTheWatcherHearingTheDeath) {
    BuildLevel("ThreeWaves");
    Spawn();
    StandOn(0, Wave(0));
    // With its handler removed, the watcher keeps both dead enemies in its list, so a check that
    // went by the length of the list would never open the second wave.
    Hub().OnDeath.Remove(&Watcher(), &PlateformController::RemoveFromList);
    for (qf::GameObject* e : EnemiesIn(Wave(0))) {
        Kill(e);
        // Longer than the one-second delay, so the check after the first death has run before the
        // second enemy dies.
        Seconds(1.1f);
    }
    EXPECT_EQ(Watcher().currentPlateformEnemies.size(), 2u);  // never told
    EXPECT_TRUE(Wave(1)->ActiveSelf());
}

TEST_F(LevelManagerTest, AdsArePreloadedFromTheThirdLevelStartOn) {
    struct Case {
        int startedBefore;
        bool preload;
    };
    // The number is how many levels were started before this one, so 2 makes this the third start,
    // the first that preloads.
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{5, true}}) {
        SCOPED_TRACE(c.startedBefore);
        Store().SetInt("CurrentLevel", c.startedBefore);
        Load();
        // Made after Load, since the load replaces the scene, and well before the first request is
        // due.
        auto* ads = Make("Ads")->AddComponent<FakeAds>();
        // At 3.4 s nothing is requested and at 3.6 s the interstitial is, which puts it 2 s after
        // the spawn at 1.5 s. The rewarded video is looked for at 6.4 s and 6.6 s, so it comes 5 s
        // after the spawn.
        Seconds(1.5f + 1.9f);
        EXPECT_EQ(ads->Count("LoadInterstitial"), 0u);
        Seconds(0.2f);
        EXPECT_EQ(ads->Count("LoadInterstitial"), c.preload ? 1u : 0u);
        Seconds(2.8f);
        EXPECT_EQ(ads->Count("LoadRewardedVideo"), 0u);
        Seconds(0.2f);
        EXPECT_EQ(ads->Count("LoadRewardedVideo"), c.preload ? 1u : 0u);
    }
}

TEST_F(LevelManagerTest, AfterAWhiteFadeTheNextLevelStartsOnlyOnceTheWhiteHasFadedOut) {
    // Stored before the build, as the mark left by the previous level's fade to white would be.
    Store().SetInt(LevelManager::ReverseEffectKey, 1);
    Build();
    auto* counter = Make("Counter")->AddComponent<LevelStartCounter>();
    Hub().OnLevelStart.Add(counter, &LevelStartCounter::Heard);
    qf::Image* white = Hud().whiteScreen.Get();
    // Two frames in, the white is partly transparent: the fade is under way and the level start is
    // still held back.
    Frames(2);
    EXPECT_EQ(counter->starts, 0);
    EXPECT_TRUE(white->gameObject->ActiveSelf());
    EXPECT_GT(white->color.a, 0);
    EXPECT_LT(white->color.a, 1);
    ASSERT_TRUE(engine->StepUntil([&] { return counter->starts > 0; }, 2));
    EXPECT_EQ(counter->starts, 1);
    EXPECT_FLOAT_EQ(white->color.a, 0);
    // The mark is used up by the fade, so the level after this one does not fade in unless a new
    // fade to white sets it again.
    EXPECT_EQ(Store().GetInt(LevelManager::ReverseEffectKey), 0);
    EXPECT_TRUE(qf::PlatformLog::Contains("Fadeback"));
}

TEST_F(LevelManagerTest, WithoutAWhiteFadeTheLevelStartsInTheFirstFrame) {
    Build();
    auto* counter = Make("Counter")->AddComponent<LevelStartCounter>();
    // Subscribed before the first frame, because the start is raised in that frame and a later
    // listener would miss it.
    Hub().OnLevelStart.Add(counter, &LevelStartCounter::Heard);
    Frames(1);
    EXPECT_EQ(counter->starts, 1);
    EXPECT_FALSE(Hud().whiteScreen->gameObject->ActiveSelf());
}

TEST_F(LevelManagerTest, TheWhiteFadeOutEndsWhiteAndMarksTheNextLevelToFadeIn) {
    Build();
    Frames(1);
    qf::GameObject* exit = Level().levelsData.levelClearTrigger.Get();
    exit->SetActive(true);
    auto* owner = exit->AddComponent<LevelStartCounter>();
    // TriggerWhiteScreen hands back a routine that some component has to run. The counter on the
    // exit serves only as that owner; its count plays no part.
    owner->StartRoutine(Level().TriggerWhiteScreen());
    qf::Image* white = Hud().whiteScreen.Get();
    // No frame has been stepped yet, so the white screen is switched on as soon as the routine
    // starts.
    EXPECT_TRUE(white->gameObject->ActiveSelf());
    Seconds(0.3f);
    // The mark is written only when the fade is complete: absent at 0.3 s, present at 0.6 s
    // together with full white.
    EXPECT_EQ(Store().GetInt(LevelManager::ReverseEffectKey), 0);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(white->color.a, 1);
    EXPECT_EQ(Store().GetInt(LevelManager::ReverseEffectKey), 1);
}

TEST_F(LevelManagerTest, EightCoinsAddEightToTheBalanceAboutOnePerFrame) {
    Store().SetInt("TotalCoins", 7);
    Build();
    Frames(1);
    std::vector<qf::GameObject*> coins;
    for (int i = 0; i < 8; ++i) {
        coins.push_back(Make("Coin"));
        Level().allCoins.emplace_back(coins.back());
    }
    Level().FloatAndMoveTowardsPlayer();
    std::vector<int> balance;
    // Twelve frames for eight coins leave a few to spare, as the collection may take a frame or so
    // to get going. From 7 coins the balance must end at 15.
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        balance.push_back(Prefs().GetTotalCoins());
    }
    EXPECT_EQ(balance.back(), 15);
    // A frame may add nothing, but never two coins at once, so the counter on screen runs up
    // instead of jumping.
    for (size_t i = 1; i < balance.size(); ++i) EXPECT_LE(balance[i] - balance[i - 1], 1) << "frame " << i;
    // The top bar and the pause panel both show the balance.
    EXPECT_EQ(Hud().cointext->text, "15");
    EXPECT_EQ(Hud().coinsText->text, "15");
    for (qf::GameObject* coin : coins) EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_TRUE(Level().allCoins.empty());
}

TEST_F(LevelManagerTest, ACoinIsCountedOnceAndAVanishedCoinNotAtAll) {
    Build();
    Frames(1);
    for (int i = 0; i < 4; ++i) Level().allCoins.emplace_back(Make("Coin"));
    // The entry stays in the list with its object gone, and the collection must pass over it: four
    // entries give three coins.
    engine->DestroyImmediate(Level().allCoins[1].Get());
    Level().FloatAndMoveTowardsPlayer();
    // Both calls see the same coins, so a collection that did not guard against a running one
    // would count them twice.
    Level().FloatAndMoveTowardsPlayer();  // a second collection while the first runs
    Seconds(4);
    EXPECT_EQ(Prefs().GetTotalCoins(), 3);
}

TEST_F(LevelManagerTest, ACoinWithAMagnetFliesToTheHeroAlongItsArcAndIsPutAway) {
    Build();
    Frames(1);
    qf::Transform* hero = GameManager::instance->player->transform;
    hero->SetPosition({0, 0, 0});
    qf::GameObject* coin = Make("Coin");
    qf::GameObject* body = Make("Body", coin->transform);
    body->transform->SetPosition({4, 0, 0});
    auto* magnet = body->AddComponent<LerpToTarget>();
    magnet->playerLerpOffset = {0, 2, 0};
    // The curve climbs from 0 to 1 at half the flight and falls back to 0, so the offset of 2
    // lifts the coin most in the middle and not at all on arrival.
    magnet->playerLerpCurve = qf::Curve({{0, 0}, {0.5f, 1}, {1, 0}});
    // Straight segments give the curve plain values between its keys, such as 0.5 at a quarter of
    // the flight.
    magnet->playerLerpCurve.LinearTangents();
    Level().allCoins.emplace_back(coin);
    Level().FloatAndMoveTowardsPlayer();
    Seconds(0.26f);
    // The body has left its coin, so it stays visible in flight even if the coin is switched off.
    EXPECT_EQ(body->transform->GetParent(), nullptr);
    EXPECT_LT(body->transform->GetPosition().x, 3);
    EXPECT_GT(body->transform->GetPosition().y, 1);  // on its arc
    // The coin is in the balance while its body is still in the air; the flight is only for show.
    EXPECT_EQ(Prefs().GetTotalCoins(), 1);
    Seconds(0.4f);
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_NEAR(glm::distance(body->transform->GetPosition(), hero->GetPosition()), 0, 0.2f);
}

TEST_F(LevelManagerTest, TheBarAnimatesToFullAfterTheSixthLevelOfABlockAndTheNextLevelStartsEmpty) {
    Returning();
    // Five of the six levels in the block are done, so the bar starts at 5/6 and this clear
    // completes it.
    Store().SetInt("FillbarValue", 5);
    GameManager* gm = Build();
    qf::Image* bar = gm->levelProgression.Get();
    EXPECT_NEAR(bar->FillAmount(), 5.0f / 6, 1e-5);
    Frames(1);
    EnemiesGone();
    gm->enemyWaveManager->CheckAndHandleLevelClear();
    std::vector<float> fills;
    for (int frame = 0; frame < 10; ++frame) {
        Frames(1);
        fills.push_back(bar->FillAmount());
    }
    EXPECT_GT(fills.front(), 5.0f / 6);
    for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
    EXPECT_FLOAT_EQ(fills.back(), 1);
    // The stored value is back at 0 while the bar on screen still shows full; the two part here on
    // purpose of the next load, which reads only the store.
    EXPECT_EQ(Prefs().GetFillbarValue(), 0);
    EXPECT_FLOAT_EQ(Prefs().GetStageDisplayTextUI(), 1);
    GameManager* next = Load();
    EXPECT_FLOAT_EQ(next->levelProgression->FillAmount(), 0);
    // The stored stage is 1 and the label reads 2, so the text shows one more than the stored
    // number.
    EXPECT_EQ(next->stageText->text, "Stage No. 2");
}

TEST_F(LevelManagerTest, TheClearReportsTheCompletionPlaysTheVictoryAndLiftsTheArrowStopper) {
    Build();
    Frames(1);
    qf::GameObject* stopper = Level().levelsData.arrowStopper.Get();
    EnemiesGone();
    // No frame is stepped after this call, so the reports, the sound and the lifted stopper must
    // all come from within it.
    GameManager::instance->enemyWaveManager->CheckAndHandleLevelClear();
    // The completion is recorded twice under different kinds, as a design event and as a
    // progression event, and must appear exactly once in both.
    EXPECT_EQ(DesignEvents("Level:Complete:Meadow:Level1"), 1u);
    EXPECT_EQ(Events().Count("progression", "Complete:Meadow:Level1"), 1u);
    EXPECT_EQ(qf::AudioSystem::Get().PlayCount("Victory"), 1u);
    EXPECT_FALSE(stopper->ActiveSelf());
}

}  // namespace
}  // namespace quiverfall::testing

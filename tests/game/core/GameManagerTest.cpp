// The game manager: which level a scene load plays, the level-start bookkeeping, stage changes at
// a clear, broken levels, the start jump, the revive offer, the failure rewind, delayed ad
// loading and the scene's controls.
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/shared/PlayerSettings.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

// Builds the gameplay scene on a preference store and checks what the game manager reads from it,
// writes back and reports. A typical test fills the store, builds the scene, steps a frame so the
// scene has started, then acts through the manager or the event hub and reads the store, labels
// and log. Reload plays the scene load again on the same store, so progress written by one load
// decides the level of the next. Values that steer a load therefore have to be in place before it.
class GameManagerTest : public GameplayTest {
protected:
    GameManager* Reload() { return Load(); }
    // A first run leaves FirstStage at 1, so writing it beforehand makes the next load count as a
    // later one, without the first-run reset.
    void Returning() { Store().SetInt("FirstStage", 1); }
    // Steps a frame first so the scene is running, then removes the enemies and asks the wave
    // manager directly instead of waiting for it to notice. It goes through the static instance
    // and so acts on the scene loaded last.
    void Clear() {
        Frames(1);
        EnemiesGone();
        GameManager::instance->enemyWaveManager->CheckAndHandleLevelClear();
    }
    const std::string& Text(const qf::Handle<qf::Text>& label) { return label->text; }
};

TEST_F(GameManagerTest, FreshInstallPlaysTheFirstLevelOfTheFirstStage) {
    GameManager* gm = Build();
    ASSERT_TRUE(gm->level);
    EXPECT_EQ(gm->level->name, "Meadow1");
    EXPECT_EQ(gm->levelManager.Get(), gm->level->GetComponent<LevelManager>());
    EXPECT_EQ(Text(gm->levelNum), "Level 1 in this adventure");
    EXPECT_EQ(Text(gm->levelNumBar), "Lv. 1");
    EXPECT_EQ(Text(gm->testLevelText), "1");
    EXPECT_EQ(Text(gm->stageText), "Stage No. 1");
    EXPECT_EQ(gm->currentLevelForEvent, "Level1");
    EXPECT_EQ(gm->maximumLevel, 3);
    // Stored and static indices count from 0 while labels and event names count from 1, so index 0
    // goes with "Lv. 1" and "Level1".
    EXPECT_EQ(Constant::currentLevel, 0);
    EXPECT_EQ(DesignEvents("Level:Started:Meadow:Level1"), 1u);
    EXPECT_EQ(Prefs().GetCurrentLevel(), 1);
    // The first-run bookkeeping is read only after a frame, when the scene has started.
    Frames(1);
    EXPECT_EQ(Prefs().GetFirstStage(), 1);
    EXPECT_EQ(Prefs().GetStage("Meadow"), 0);
}

TEST_F(GameManagerTest, StoredIndexChoosesTheLevelAndAnIndexPastTheStageStartsItAgain) {
    struct Case {
        int stored;
        const char* level;
        int storedAfter;
    };
    // The stage has three levels, so 0 to 2 are valid. Any other index goes back to 0 and is not
    // wrapped round: 7 plays Meadow1, where a remainder by 3 would give index 1 and Meadow2.
    for (Case c : {Case{1, "Meadow2", 1}, Case{2, "Meadow3", 2}, Case{3, "Meadow1", 0}, Case{7, "Meadow1", 0},
                   Case{-1, "Meadow1", 0}}) {
        SCOPED_TRACE(c.stored);
        Returning();
        Store().SetInt("MeadowCurrentLevel", c.stored);
        GameManager* gm = Reload();
        EXPECT_EQ(gm->level->name, c.level);
        EXPECT_EQ(Prefs().GetStage("Meadow"), c.storedAfter);
        EXPECT_EQ(Text(gm->levelNumBar), "Lv. " + std::to_string(c.storedAfter + 1));
    }
}

TEST_F(GameManagerTest, ClearingTheLastLevelOfAStageMovesToTheNextStage) {
    Returning();
    Store().SetInt("MeadowCurrentLevel", 2);
    EXPECT_EQ(Build()->level->name, "Meadow3");
    Clear();
    // Clearing index 2 stores 3, one past the end of Meadow, and raises the stage from 0 to 1. The
    // next load then reads Hill's own index, which is still 0.
    EXPECT_EQ(Prefs().GetStageReached(), 1);
    EXPECT_EQ(Prefs().GetStage("Meadow"), 3);
    EXPECT_TRUE(qf::PlatformLog::Contains("Stage Reached is 1"));
    GameManager* next = Reload();
    EXPECT_EQ(next->level->name, "Hill1");
    EXPECT_EQ(DesignEvents("Level:Started:Hill:Level1"), 1u);
}

TEST_F(GameManagerTest, TheLastLevelOfTheLastStageFoldsBackAtTheNextStart) {
    Returning();
    Store().SetInt("StageReached", 1);
    Store().SetInt("HillCurrentLevel", 1);
    EXPECT_EQ(Build()->level->name, "Hill2");
    Clear();
    // There is no stage after Hill, so the stage stays at 1 and only the index moves on, from 1 to
    // 2. That is past Hill's two levels and is set back to 0 by the next load, not by the clear.
    EXPECT_EQ(Prefs().GetStageReached(), 1);
    EXPECT_EQ(Prefs().GetStage("Hill"), 2);
    EXPECT_EQ(Reload()->level->name, "Hill1");
    EXPECT_EQ(Prefs().GetStage("Hill"), 0);
}

TEST_F(GameManagerTest, ALevelThatCannotBePlayedIsReportedOnceAndTheStagesNextLevelIsPlayed) {
    struct Case {
        const char* level;
        const char* reason;
    };
    for (Case c :
         {Case{"Broken", "not valid JSON"}, Case{"Nowhere", "not found"}, Case{"Incomplete", "no platform watcher"}}) {
        SCOPED_TRACE(c.level);
        Returning();
        Store().SetInt("TrialCurrentLevel", 0);
        qf::PlatformLog::StartCapture();
        GameManager* gm = Load({{"Trial", {c.level, "Meadow2"}}});
        // The quotes are part of the search, so only log lines that quote the level name are
        // counted.
        std::string quoted = std::string("'") + c.level + "'";
        EXPECT_EQ(qf::PlatformLog::Count(quoted), 1u);
        EXPECT_TRUE(qf::PlatformLog::Contains(c.reason));
        ASSERT_TRUE(gm->level);
        EXPECT_EQ(gm->level->name, "Meadow2");
        // Skipping the broken level is stored as progress: index 0 fails, index 1 is played and
        // kept, and the event name follows it as Level2.
        EXPECT_EQ(Prefs().GetStage("Trial"), 1);
        EXPECT_EQ(gm->currentLevelForEvent, "Level2");
    }
}

TEST_F(GameManagerTest, AStageWithNoPlayableLevelLeavesTheSceneRunningWithoutALevel) {
    // Both levels of the only stage fail, so the search for a playable one has to end instead of
    // going round the stage again.
    GameManager* gm = Build({{"Trial", {"Broken", "Nowhere"}}});
    EXPECT_FALSE(gm->level);
    EXPECT_TRUE(qf::PlatformLog::Contains("no level of stage 'Trial' can be built"));
    Seconds(3);  // nothing of the scene trips over the missing level
    // A fresh install that does start a level has 1 here; with no level started the count stays at
    // 0.
    EXPECT_EQ(Prefs().GetCurrentLevel(), 0);
}

TEST_F(GameManagerTest, StartJumpPlaysTheGivenLevelAndProgressGoesOnFromThere) {
    // Stage and level are both counted from 0, so this is the second level of the second stage.
    // The jump has to be set before the scene is built.
    SetStartLevel(1, 1);
    GameManager* gm = Build();
    EXPECT_EQ(gm->level->name, "Hill2");
    Frames(1);  // the first-run reset of a fresh installation keeps the jump
    EXPECT_EQ(Prefs().GetStageReached(), 1);
    EXPECT_EQ(Prefs().GetStage("Hill"), 1);
    EXPECT_EQ(Prefs().GetFirstStage(), 1);
    EXPECT_EQ(Reload()->level->name, "Hill2");  // used once: the next load reads the store
}

TEST_F(GameManagerTest, StartJumpToALevelThatDoesNotExistIsReportedAndIgnored) {
    // Stage 0 has indices 0 to 2, so 9 names no level and the load goes by the store as usual.
    SetStartLevel(0, 9);
    EXPECT_EQ(Build()->level->name, "Meadow1");
    EXPECT_TRUE(qf::PlatformLog::Contains("no level 0:9"));
}

TEST_F(GameManagerTest, RevivePanelOpensTwoSecondsOfGameTimeAfterTheHeroDies) {
    GameManager* gm = Build();
    Frames(1);
    Hub().OnPlayerDeathInvoke();
    // The checks sit on either side of the two second delay: closed at 1.9 seconds, open at 2.1.
    Seconds(1.9f);
    EXPECT_FALSE(gm->revivePanel->ActiveSelf());
    Seconds(0.2f);
    EXPECT_TRUE(gm->revivePanel->ActiveSelf());
}

TEST_F(GameManagerTest, RevivePanelWaitsWhileTheGameIsPaused) {
    GameManager* gm = Build();
    Frames(1);
    qf::Time::SetTimeScale(0);
    Hub().OnPlayerDeathInvoke();
    // Five seconds pass for the harness but none in game time, so the delay has not begun to run
    // down when the pause ends, and the full two seconds are still to come.
    Seconds(5);
    EXPECT_FALSE(gm->revivePanel->ActiveSelf());
    qf::Time::SetTimeScale(1);
    Seconds(2.1f);
    EXPECT_TRUE(gm->revivePanel->ActiveSelf());
}

TEST_F(GameManagerTest, ALostLevelRewindsTheStageAndReportsTheFailure) {
    Returning();
    Store().SetInt("MeadowCurrentLevel", 1);
    // Stored above 100 so that the reset of the maximum health can be seen.
    Store().SetInt("PlayerMaxHealth", 140);
    Build();
    Frames(1);
    Hub().OnLevelFailedInvoke();
    EXPECT_EQ(Prefs().GetStage("Meadow"), 2);
    EXPECT_EQ(Prefs().GetFillbarValue(), 2);
    EXPECT_EQ(Prefs().GetPlayerMaxHealth(), 100);
    // The reports name the level that was lost, stored index 1 and so Level2, although the stored
    // index has changed by the time they are read.
    EXPECT_EQ(DesignEvents("Level:Fail:Meadow:Level2"), 1u);
    EXPECT_EQ(Events().Count("progression", "Fail:Meadow:Level2"), 1u);
}

TEST_F(GameManagerTest, DelayedAdLoadAsksOnlyForAnAdThatIsNotReady) {
    struct Case {
        bool interstitial;
        bool ready;
        const char* expected;  // null: nothing is asked for
    };
    GameManager* gm = Build();
    for (Case c : {Case{true, false, "LoadInterstitial"}, Case{true, true, nullptr},
                   Case{false, false, "LoadRewardedVideo"}, Case{false, true, nullptr}}) {
        SCOPED_TRACE(::testing::Message() << c.interstitial << c.ready);
        auto* ads = Make("Ads")->AddComponent<FakeAds>();
        // Both formats get the same readiness, so the name of the recorded call is what shows that
        // the right one was asked for.
        ads->interstitialReady = ads->rewardedReady = c.ready;
        gm->LoadAdWithDelay(c.interstitial, 5);
        // Nothing may be asked for at 4.9 seconds; by 5.1 the delay of 5 is over and the request,
        // if one is due, has been made.
        Seconds(4.9f);
        EXPECT_TRUE(ads->calls.empty());
        Seconds(0.2f);
        EXPECT_EQ(ads->calls.size(), c.expected ? 1u : 0u);
        if (c.expected) {
            EXPECT_EQ(ads->Count(c.expected), 1u);
        }
        // Each round makes its own fake, so the old one has to go at once or two would be alive in
        // the next round.
        engine->DestroyImmediate(ads->gameObject);
    }
}

TEST_F(GameManagerTest, DelayedAdLoadWithoutAnAdManagerDoesNothing) {
    GameManager* gm = Build();
    EXPECT_FALSE(MediationHandler::Instance);
    gm->LoadAdWithDelay(true, 1);
    gm->LoadAdWithDelay(false, 1);
    Seconds(2);
    EXPECT_EQ(gm->level->name, "Meadow1");
}

TEST_F(GameManagerTest, FloorTexturesCycleFromTheSecondOne) {
    GameManager* gm = Build();
    gm->floorAndWallMat = std::make_shared<qf::Material>();
    for (int i = 0; i < 3; ++i) gm->FloorsAndWalls.push_back(qf::Texture::Solid(qf::Color(i / 3.0f, 0, 0)));
    std::vector<std::shared_ptr<qf::Texture>> shown;
    for (int i = 0; i < 4; ++i) {
        gm->UpdateTexture();
        shown.push_back(gm->floorAndWallMat->mainTexture);
    }
    auto& t = gm->FloorsAndWalls;
    // The index moves on before the texture is set, so the first call shows t[1] and the third
    // wraps round to t[0]. The shared pointers compare by address, so these must be the very same
    // textures.
    EXPECT_EQ(shown, (std::vector<std::shared_ptr<qf::Texture>>{t[1], t[2], t[0], t[1]}));
}

TEST_F(GameManagerTest, RestartLoadsTheLoadingSceneThroughTheLoaderOrDirectly) {
    int loadingBuilds = 0;
    // Stands in for the real loading scene and counts how often it is built, which shows that the
    // restart went through.
    engine->Scenes().Register("Loading", [&] { ++loadingBuilds; });
    GameManager* gm = Build();
    gm->Restart();
    Seconds(0.5f);
    EXPECT_EQ(loadingBuilds, 1);

    auto* loader = Make("SceneLoader")->AddComponent<SceneLoader>();
    // Set to another scene first, so that the change to Loading is visible.
    loader->sceneName = SceneName::DuskmarchMainMenu;
    Reload()->RestartReset();
    EXPECT_EQ(loader->sceneName, SceneName::Loading);
    Seconds(0.5f);
    EXPECT_EQ(loadingBuilds, 2);
}

TEST_F(GameManagerTest, DeletePrefWipesTheStoreAndPlaysTheGameplaySceneAgain) {
    Returning();
    Store().SetInt("TotalCoins", 40);
    Store().SetInt("MeadowCurrentLevel", 2);
    Reload()->DeletePref();
    EXPECT_FALSE(Store().HasKey("TotalCoins"));
    EXPECT_EQ(Store().GetInt("CanPlay"), 1);
    Frames(20);
    // The wipe took the stored index 2 with it, so the scene starts at Meadow1 and not Meadow3.
    // The manager is fetched again through the static instance because the scene load replaced the
    // old one.
    EXPECT_EQ(GameManager::instance->level->name, "Meadow1");
}

TEST_F(GameManagerTest, PlusAndMinuisStepTheLevelIndexAndPlusFillsTheBar) {
    Returning();
    GameManager* gm = Build();
    Frames(1);
    gm->Plus();
    EXPECT_EQ(Prefs().GetStage("Meadow"), 1);
    EXPECT_EQ(Text(gm->testLevelText), "2");
    EXPECT_EQ(Prefs().GetFillbarValue(), 1);
    // Six presses in all. The index stops at the stage's count of 3, but the fill bar counts every
    // press: it goes from 1 up to the sixth, which empties it and raises the displayed stage to 1.
    for (int i = 0; i < 5; ++i) gm->Plus();
    EXPECT_EQ(Prefs().GetStage("Meadow"), 3);  // not past the stage's level count
    EXPECT_EQ(Prefs().GetFillbarValue(), 0);   // the sixth rolls the block over
    EXPECT_FLOAT_EQ(Prefs().GetStageDisplayTextUI(), 1);
    for (int i = 0; i < 5; ++i) gm->Minuis();
    EXPECT_EQ(Prefs().GetStage("Meadow"), -2);
    EXPECT_EQ(Text(gm->testLevelText), "-2");
}

TEST_F(GameManagerTest, CameraControlsActOnTheLiveCamera) {
    GameManager* gm = Build();
    Frames(1);
    EXPECT_FALSE(gm->isIsoView);
    gm->CameraTransition();
    EXPECT_TRUE(gm->isIsoView);
    EXPECT_TRUE(gm->cam->gameObject->ActiveSelf());
    EXPECT_FALSE(gm->camPortrate->gameObject->ActiveSelf());
    gm->UpdateCamAngle(30);
    EXPECT_NEAR(gm->cam->transform->GetEulerAngles().x, 30, 1e-3);
    // Read after the switch of view, so the step of 1 is measured from the size then in use. The
    // label shows the new size cut to a whole number.
    float size = gm->orthographicValue;
    gm->IncreaseSize();
    EXPECT_FLOAT_EQ(gm->cam->body.cameraDistance, size + 1);
    EXPECT_EQ(Text(gm->camSize), "CamSize " + std::to_string(static_cast<int>(size + 1)));
    gm->CameraTransition();
    EXPECT_FALSE(gm->isIsoView);
    EXPECT_TRUE(gm->camPortrate->gameObject->ActiveSelf());
}

TEST_F(GameManagerTest, ShakeSetsTheLiveNoiseAndSilencesItHalfASecondLater) {
    GameManager* gm = Build();
    Frames(1);
    gm->ShakeCamera(0.4f);
    // The scene starts in the portrait view, where camTwo carries the shake; camOne has to stay
    // still.
    EXPECT_FLOAT_EQ(gm->camTwo->noise.amplitudeGain, 0.4f);
    EXPECT_FLOAT_EQ(gm->camOne->noise.amplitudeGain, 0);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(gm->camTwo->noise.amplitudeGain, 0);
}

// The menu's "less shaking" switch: every shake a quarter as strong, for as long.
TEST_F(GameManagerTest, WithTheReducedShakeEveryShakeIsAQuarterAsStrong) {
    settings::SetReducedShake(true);
    EXPECT_EQ(Store().GetInt(settings::kReducedShakeKey, 0), 1);
    GameManager* gm = Build();
    Frames(1);
    // A strength of 1 makes the resulting gain equal to the share itself.
    gm->ShakeCamera(1);
    EXPECT_FLOAT_EQ(gm->camTwo->noise.amplitudeGain, settings::kReducedShakeShare);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(gm->camTwo->noise.amplitudeGain, 0);
}

TEST_F(GameManagerTest, TimeScaleOpensTheAbilityPanelOnAbilityLevelsWhileTheHeroLives) {
    GameManager* gm = Build();
    // Set after the build but before the first frame, so the level's abilities are in place when
    // the scene starts.
    Level().haveAbilities = true;
    // The level offers abilities: with none to offer the panel would close at once.
    Level().allPlayerAbilities = {AllPlayerAbilities::Heal, AllPlayerAbilities::FireCircle,
                                  AllPlayerAbilities::AttackSpeed};
    Frames(1);
    qf::GameObject* panel = PlayerAbilities::Instance->abilityCanvas.Get();
    gm->TimeScale(1);
    Seconds(1.6f);
    EXPECT_TRUE(panel->ActiveSelf());
    // Closed by hand so that the second call would have to open it again. With the hero marked
    // dead it must stay closed over the same 1.6 seconds that were enough before.
    panel->SetActive(false);
    gm->player->GetComponent<PlayerController>()->isDead = true;
    gm->TimeScale(1);
    Seconds(1.6f);
    EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
}  // namespace quiverfall::testing

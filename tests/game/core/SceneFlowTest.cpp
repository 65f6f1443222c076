// The pieces of the hero, the HUD and the scene loader that the level logic calls: scene loads
// with and without the loader's bar, the sound player, the kick and attack-speed parameters, the
// walk target, the joystick switch and the hero's current platform.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/player/IdentifyEnemy.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerSounds.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

// Drives the scene loader, the sound player, the hero's animation and movement, and the HUD
// through single calls and checks what each leaves behind. SetUp gives scene loads a duration of
// 0.2 s and registers three scenes whose builders append their names to built, so an empty list
// means none of them has been built yet. The loader tests step frames or seconds before they read
// that list. The gameplay tests call Build first, because they reach their objects through the
// GameManager instance.
class SceneFlowTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        engine->Scenes().loadSeconds = 0.2f;
        // The lambda copies name, a pointer to a string literal, so it stays valid after the loop
        // and after SetUp has returned.
        for (const char* name : {"Splash", "Loading", "DuskmarchMainMenu"})
            engine->Scenes().Register(name, [this, name] { built.push_back(name); });
    }
    SceneLoader* MakeLoader() { return Make("SceneLoader")->AddComponent<SceneLoader>(); }
    std::vector<std::string> built;
};

TEST_F(SceneFlowTest, ASceneOutsideTheEnumerationIsRefused) {
    SceneLoader* loader = MakeLoader();
    loader->LoadSceneAsync(static_cast<SceneName>(7));
    EXPECT_TRUE(qf::PlatformLog::Contains("Scene not found!"));
    EXPECT_FALSE(engine->Scenes().IsLoading());
    EXPECT_FALSE(loader->IsSceneLoading());
}

TEST_F(SceneFlowTest, TheFirstLoaderSurvivesSceneLoadsAndASecondOneRemovesItself) {
    SceneLoader* first = MakeLoader();
    // A handle turns false once its object is destroyed, whereas a raw pointer to the second
    // loader would dangle after the next frame.
    qf::Handle<qf::GameObject> second(MakeLoader()->gameObject);
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_TRUE(qf::PlatformLog::Contains("Object Destroyed"));
    first->Loading();
    ASSERT_TRUE(engine->StepUntil([&] { return !built.empty(); }, 2));
    EXPECT_EQ(built.back(), "Loading");
    EXPECT_EQ(SceneLoader::Instance.Get(), first);
}

TEST_F(SceneFlowTest, AHalfFullBarReachesFullInTenFramesThenWaitsForTheLoad) {
    SceneLoader* loader = MakeLoader();
    qf::GameObject* canvas = Make("Canvas");
    loader->loadingBar = Make("Bar", canvas->transform)->AddComponent<qf::Image>();
    loader->progressText = Make("Percent", canvas->transform)->AddComponent<qf::Text>();
    engine->Scenes().loadSeconds = 1;  // the real load is slower than the bar
    loader->loadingBar->SetFillAmount(0.5f);
    loader->LoadSceneAsync(SceneName::Loading);  // the first step is taken at once
    EXPECT_TRUE(loader->IsSceneLoading());
    // Each step adds 0.05: the call itself takes 0.5 to 0.55, eight more frames reach about 0.95,
    // and the ninth fills the bar. That makes the ten steps.
    EXPECT_FLOAT_EQ(loader->loadingBar->FillAmount(), 0.55f);
    Frames(8);
    EXPECT_LT(loader->loadingBar->FillAmount(), 1);
    Frames(1);
    EXPECT_FLOAT_EQ(loader->loadingBar->FillAmount(), 1);
    EXPECT_EQ(loader->progressText->text, "100%");
    // A full bar does not end the load: the scene is built only when the 1 s set above has passed.
    EXPECT_TRUE(built.empty());
    ASSERT_TRUE(engine->StepUntil([&] { return !built.empty(); }, 3));
    Frames(1);
    EXPECT_FALSE(loader->IsSceneLoading());
}

TEST_F(SceneFlowTest, FromTheFirstSceneALoadWaitsTwoSecondsFirst) {
    engine->Scenes().LoadScene("Splash");
    // Splash has to be the active scene before the loader is asked for another one, since the
    // two-second wait applies to loads that start there.
    Frames(20);
    SceneLoader* loader = MakeLoader();
    loader->LoadSceneAsync(SceneName::DuskmarchMainMenu);
    Seconds(1.9f);
    EXPECT_FALSE(engine->Scenes().IsLoading());
    // This makes 2.5 s in all, enough for the 2 s wait and the 0.2 s load from SetUp.
    Seconds(0.6f);
    EXPECT_EQ(built.back(), "DuskmarchMainMenu");
}

TEST_F(SceneFlowTest, TheSoundPlayerPlaysKnownClipsOnceAndIgnoresOthers) {
    Build();
    Frames(1);
    PlayerSounds& sounds = *GameManager::instance->playerSounds;
    qf::AudioSystem& audio = qf::AudioSystem::Get();
    sounds.PlayClickSound();
    // An empty reference and an unknown name must both pass without adding a one-shot to the log.
    sounds.PlaySound(qf::ClipRef());
    sounds.PlaySound(qf::ClipRef("NoSuchSound"));
    EXPECT_EQ(audio.PlayCount("ButtonClick"), 1u);
    size_t played = 0;
    // Only one-shot records are counted, so playback of another kind in the log does not disturb
    // the total.
    for (const auto& r : audio.PlayLog()) played += r.kind == qf::PlayRecord::Kind::OneShot;
    EXPECT_EQ(played, 1u);
}

TEST_F(SceneFlowTest, TheKickAndTheAttackSpeedDriveTheHerosAnimationParameters) {
    auto controller = qf::ParseAnimatorController(R"({"name": "Hero",
        "parameters": [{"name": "Kick", "type": "trigger"}, {"name": "speed", "type": "float", "default": 1}],
        "states": [{"name": "Idle", "length": 1, "loop": true}]})",
                                                  "hero");
    ASSERT_TRUE(controller.Ok()) << controller.error;
    GameManager* gm = Build();
    auto* animator = gm->player->AddComponent<qf::Animator>();
    animator->SetController(controller.controller);
    auto* animation = gm->player->GetComponent<PlayerAnimationController>();
    animation->anim = animator;
    Frames(1);
    animation->PlayKick();
    EXPECT_TRUE(animator->IsTriggerSet(animation->kick));
    // No exit trigger with a walk target: the hero stays under the player's control.
    EXPECT_EQ(gm->player->GetComponent<PlayerController>()->playerMovement, PlayerController::PlayerMovement::Static);
    // The animator parameter and the HUD label have to agree after each change: 3 after one
    // increase, then 2 after two decreases.
    gm->IncreaseSpeed();
    EXPECT_FLOAT_EQ(animator->GetFloat(animation->speed), 3);
    EXPECT_EQ(gm->speedValue->text, "AttackSpeed3");
    gm->DecreaseSpeed();
    gm->DecreaseSpeed();
    EXPECT_FLOAT_EQ(animator->GetFloat(animation->speed), 2);
    EXPECT_EQ(gm->speedValue->text, "AttackSpeed2");
}

TEST_F(SceneFlowTest, AWalkWithoutATargetIsIgnored) {
    Build();
    auto* controller = GameManager::instance->player->GetComponent<PlayerController>();
    controller->SetMoveToTarget(nullptr);
    EXPECT_EQ(controller->playerMovement, PlayerController::PlayerMovement::Static);
    EXPECT_FALSE(controller->targetPos);
}

TEST_F(SceneFlowTest, TheJoystickSwitchAndTheHerosPlatformReachTheirObjects) {
    GameManager* gm = Build();
    Frames(1);
    Hud().ToggleUI(false);
    EXPECT_FALSE(Hud().joySticks->ActiveSelf());
    Hud().ToggleUI(true);
    EXPECT_TRUE(Hud().joySticks->ActiveSelf());
    EXPECT_EQ(gm->PlayerCurrentPlateform(), nullptr);
    // The current platform is read through the hero's enemy finder, so setting this field is
    // enough to change the answer from null to the watcher.
    gm->playerEnemyFinder->plateformController = &Watcher();
    EXPECT_EQ(gm->PlayerCurrentPlateform(), &Watcher());
}

}  // namespace
}  // namespace quiverfall::testing

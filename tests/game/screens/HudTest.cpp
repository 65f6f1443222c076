// The HUD of a level: the start fade and the failure delay in scaled time, pause and resume,
// the pause keys, the click sounds, the failed panel's read-outs, and the ways home and back into the level.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "game/ads/Analytics.h"
#include "game/player/IdentifyEnemy.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

class HudTest : public GameplayTest {
protected:
    // The scene's first frame: the level has started and the HUD has run.
    void Start(std::vector<LevelLoader> stages = Stages()) {
        Build(std::move(stages));
        Frames(1);
    }
    size_t Clicks() { return qf::AudioSystem::Get().PlayCount(qf::sounds::ButtonClick); }
    size_t Swishes() { return qf::AudioSystem::Get().PlayCount(qf::sounds::PanelSwish); }
    bool Shown(const qf::Handle<qf::GameObject>& panel) { return panel && panel->ActiveSelf(); }
    PlayerController& Hero() { return *GameManager::instance->player->GetComponent<PlayerController>(); }
    // The persistent loader of a game started from its first scene.
    void PublishLoader() { Make("SceneLoader")->AddComponent<SceneLoader>(); }
};

TEST_F(HudTest, TheStartFadeRunsForItsTimeAndStandsStillWhilePaused) {
    Start();
    ASSERT_TRUE(Shown(Hud().levelStartFadePannel));
    Seconds(1);
    Hud().pauseButton->Click();
    EXPECT_EQ(qf::Time::TimeScale(), 0);
    EXPECT_TRUE(Shown(Hud().levelPausePannel));
    Seconds(5);
    EXPECT_TRUE(Shown(Hud().levelStartFadePannel));
    Hud().resume->Click();
    EXPECT_EQ(qf::Time::TimeScale(), 1);
    EXPECT_FALSE(Shown(Hud().levelPausePannel));
    Seconds(1.2f);
    EXPECT_TRUE(Shown(Hud().levelStartFadePannel));
    Seconds(0.4f);
    EXPECT_FALSE(Shown(Hud().levelStartFadePannel));
    EXPECT_EQ(DesignEvents("Pause:GamePlay"), 1u);
    EXPECT_EQ(DesignEvents("ResumeButton:Pause"), 1u);
}

TEST_F(HudTest, TheFailedPanelWaitsForTheGameToResume) {
    Start();
    Hub().OnLevelFailedInvoke();
    Seconds(1);
    Hud().OnlevelPause();
    Seconds(3);
    EXPECT_FALSE(Shown(Hud().levelFailedPannel));
    Hud().OnLevelResume();
    Seconds(0.4f);
    EXPECT_FALSE(Shown(Hud().levelFailedPannel));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(Hud().levelFailedPannel));
}

TEST_F(HudTest, ButtonsClickOnlyFromHalfASecondAfterTheStart) {
    Start();
    std::vector<qf::Button*> buttons;
    HudManager& hud = Hud();
    for (const qf::Handle<qf::Button>* b :
         {&hud.playButton, &hud.pauseButton, &hud.resume, &hud.backGameOver, &hud.returnHome, &hud.menuButtonPlayScreen,
          &hud.settingMenu, &hud.angelAttackPower, &hud.angelHealPower, &hud.confirmRevive, &hud.exitRevive,
          &hud.pauseHome, &hud.pauseSound, &hud.pauseMusic, &hud.pauseCoin, &hud.returnToHomeCancle,
          &hud.returnToHomeConfirm}) {
        ASSERT_TRUE(*b);
        buttons.push_back(b->Get());
    }
    std::vector<size_t> before;
    for (qf::Button* b : buttons) before.push_back(b->onClick.ListenerCount());
    hud.menuButtonPlayScreen->gameObject->SetActive(true);  // not shown in play: the level needs no menu
    Seconds(0.4f);
    hud.menuButtonPlayScreen->Click();
    EXPECT_EQ(Clicks(), 0u);
    Seconds(0.2f);
    hud.menuButtonPlayScreen->Click();
    EXPECT_EQ(Clicks(), 1u);
    // Each of the scene's buttons got the click sound once (the cleared card has none: it takes
    // no taps).
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->onClick.ListenerCount(), before[i] + 1) << i;
}

TEST_F(HudTest, ALostLevelShowsWhatWasLostOneAndAHalfSecondsLater) {
    SetStartLevel(0, 2);
    Store().SetInt("FillbarValue", 2);
    Start();
    Seconds(2);  // under way: the joystick is out
    ASSERT_TRUE(Hud().joySticks->ActiveSelf());
    Hub().OnLevelFailedInvoke();
    // The store has been rewound to the third level of the block, the panel reads the level lost.
    EXPECT_EQ(Prefs().GetStage("Meadow"), 2);
    EXPECT_EQ(Hud().stageText->text, "1");
    EXPECT_EQ(Hud().levelText->text, "3");
    EXPECT_FLOAT_EQ(Hud().fillBar->FillAmount(), 2.0f / 6.0f);
    Seconds(1.4f);
    EXPECT_FALSE(Shown(Hud().levelFailedPannel));
    EXPECT_EQ(Swishes(), 0u);
    Seconds(0.15f);
    EXPECT_TRUE(Shown(Hud().levelFailedPannel));
    EXPECT_FALSE(Hud().joySticks->ActiveSelf());
    EXPECT_EQ(Hero()._speed, 0);
    EXPECT_EQ(Swishes(), 1u);
}

TEST_F(HudTest, ClosingTheFailedPanelPlaysTheGameplaySceneOnceMore) {
    PublishLoader();
    Start();
    Hub().OnLevelFailedInvoke();
    Seconds(1.6f);
    Hud().backGameOver->Click();
    EXPECT_FALSE(Shown(Hud().levelFailedPannel));
    EXPECT_EQ(DesignEvents("Gameover:TaptoClose"), 1u);
    Seconds(1);
    EXPECT_EQ(loads, 1);
    Seconds(1);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(qf::PlatformLog::Contains("no scene loader"));
}

TEST_F(HudTest, HomeGoesThroughTheLoadingSceneToTheMenu) {
    PublishLoader();
    int loadingBuilds = 0;
    engine->Scenes().Register("Loading", [&] { ++loadingBuilds; });
    Start();
    Store().SetInt("CanPlay", 1);
    Hud().OnlevelPause();
    Hud().pauseHome->Click();
    Hud().returnToHomeConfirm->Click();
    EXPECT_EQ(qf::Time::TimeScale(), 1);
    EXPECT_EQ(SceneLoader::_SceneName, "DuskmarchMainMenu");
    EXPECT_TRUE(Shown(Hud().fakeLoading));
    EXPECT_EQ(Store().GetInt("CanPlay"), 0);
    EXPECT_EQ(DesignEvents("ReturnToHome:Pause"), 1u);
    Seconds(1);
    EXPECT_EQ(loadingBuilds, 1);
}

// A level started on its own has neither the loader nor the facade of the first scene.
TEST_F(HudTest, WithoutTheLoaderOrTheFacadeTheHudLoadsDirectlyAndSaysSoOnce) {
    int loadingBuilds = 0;
    engine->Scenes().Register("Loading", [&] { ++loadingBuilds; });
    auto withoutFacade = [this] {
        qf::Engine::Current().Destroy(Analytics::Instance->gameObject);
        Frames(1);
    };
    Start();
    withoutFacade();
    Hud().Back();
    EXPECT_EQ(qf::PlatformLog::Count("no scene loader; loading \"DuskmarchGameplay\" directly"), 1u);
    EXPECT_EQ(qf::PlatformLog::Count("\"Gameover:TaptoClose\" is not sent"), 1u);
    Seconds(0.5f);
    EXPECT_EQ(loads, 1);

    withoutFacade();  // the reloaded scene made its own
    Hud().Home();
    EXPECT_EQ(qf::PlatformLog::Count("no scene loader; loading \"Loading\" directly"), 1u);
    EXPECT_EQ(qf::PlatformLog::Count("\"ReturnToHome:Pause\" is not sent"), 1u);
    Seconds(0.5f);
    EXPECT_EQ(loadingBuilds, 1);
}

TEST_F(HudTest, ThePlayButtonResumesTimeAndReportsThePlayLater) {
    auto playLines = [] {
        size_t n = 0;
        for (const auto& [level, line] : qf::PlatformLog::Lines()) n += level == qf::LogLevel::Info && line == "play";
        return n;
    };
    Start();
    // The level walks the hero in by itself, so the button is not shown and no play is
    // reported unless it is pressed; a press still does what it always did.
    EXPECT_FALSE(Hud().playButton->gameObject->ActiveInHierarchy());
    Seconds(1);
    EXPECT_EQ(DesignEvents("MainMenu:Play"), 0u);
    qf::Time::SetTimeScale(0);
    Hud().PlayEvent();
    EXPECT_EQ(qf::Time::TimeScale(), 1);
    Seconds(0.7f);
    EXPECT_EQ(DesignEvents("MainMenu:Play"), 0u);
    EXPECT_EQ(playLines(), 0u);
    Seconds(0.15f);
    EXPECT_EQ(DesignEvents("MainMenu:Play"), 1u);
    EXPECT_EQ(playLines(), 1u);
}

TEST_F(HudTest, APanelTogglesAndSwishesOnlyWhenOpening) {
    Start();
    qf::GameObject* panel = Hud().levelClearedPannel.Get();
    Hud().togglePannel(panel);
    EXPECT_TRUE(panel->ActiveSelf());
    Hud().togglePannel(panel);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Swishes(), 1u);
    Hud().OnlevelClear();
    EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(HudTest, ThePausePanelsSwitchesAreTheSoundPlayersToggles) {
    Start();
    Hud().pauseButton->Click();
    ASSERT_TRUE(Constant::Music && Constant::SFX);
    EXPECT_EQ(Hud().music->sprite, Hud().musicPlay);
    Hud().pauseMusic->Click();
    EXPECT_FALSE(Constant::Music);
    EXPECT_EQ(Hud().music->sprite, Hud().musicMute);
    Hud().pauseSound->Click();
    EXPECT_FALSE(Constant::SFX);
    EXPECT_EQ(Hud().effects->sprite, Hud().effectsMute);
    Hud().pauseSound->Click();
    EXPECT_TRUE(Constant::SFX);
    EXPECT_EQ(Hud().effects->sprite, Hud().effectsPlay);
}

// Escape, the back button, the gamepad's start button and a script's "press Escape" all pause
// as the pause button does; a second request while paused changes nothing.
TEST_F(HudTest, ThePauseKeysOpenThePausePanelOnce) {
    struct Way {
        const char* name;
        std::function<void(qf::Input&)> ask;
    };
    const Way ways[] = {
        {"Escape", [](qf::Input& i) { i.QueueKey(qf::Key::Escape, true); }},
        {"back button", [](qf::Input& i) { i.QueueKey(qf::Key::Back, true); }},
        {"gamepad start", [](qf::Input& i) { i.QueuePauseRequest(); }},
        {"script", [](qf::Input& i) { i.PlayScript(qf::ParseInputScript("0 press Escape").script); }},
    };
    Start();
    qf::Input& input = qf::Input::Get();
    size_t pauses = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.ask(input);
        Frames(1);
        EXPECT_TRUE(Shown(Hud().levelPausePannel));
        EXPECT_EQ(qf::Time::TimeScale(), 0);
        EXPECT_EQ(DesignEvents("Pause:GamePlay"), ++pauses);
        input.QueueKey(qf::Key::Escape, false);
        input.QueueKey(qf::Key::Back, false);
        input.QueuePauseRequest();
        Frames(2);
        EXPECT_EQ(DesignEvents("Pause:GamePlay"), pauses);
        Hud().resume->Click();
        Frames(1);
    }
}

// A pause key does nothing the pause button could not do: not while the button is hidden,
// while the level is lost, during the revive offer, or while time stands still for something else.
TEST_F(HudTest, ThePauseKeysDoNothingWhileThePauseButtonCannotBeTapped) {
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"button hidden", [this](bool on) { Hud().pauseButton->gameObject->SetActive(!on); }},
        {"failed panel", [this](bool on) { Hud().levelFailedPannel->SetActive(on); }},
        {"revive offer", [](bool on) { GameManager::instance->revivePanel->SetActive(on); }},
        {"time held still", [](bool on) { qf::Time::SetTimeScale(on ? 0.0f : 1.0f); }},
    };
    Start();
    qf::Input& input = qf::Input::Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(true);
        input.QueueKey(qf::Key::Escape, true);
        Frames(1);
        EXPECT_FALSE(Shown(Hud().levelPausePannel));
        EXPECT_EQ(DesignEvents("Pause:GamePlay"), 0u);
        input.QueueKey(qf::Key::Escape, false);
        c.set(false);
        Frames(1);
    }
    input.QueueKey(qf::Key::Escape, true);  // and once all is clear again, it pauses
    Frames(1);
    EXPECT_TRUE(Shown(Hud().levelPausePannel));
}

// The angel's banner holds the game still; either of its powers closes it and play goes on, also
// when it is chosen before the encounter has stopped time.
TEST_F(HudTest, ChoosingEitherAngelPowerResumesPlay) {
    Start();
    auto meet = [this] {
        qf::GameObject* angel = Make("Angel");
        angel->tag = "Angel";
        auto* box = angel->AddComponentWith<qf::BoxCollider>([](qf::BoxCollider& b) { b.SetTrigger(true); });
        GameManager::instance->player->GetComponent<IdentifyEnemy>()->OnTriggerEnter(*box);
    };
    for (qf::Button* power : {Hud().angelAttackPower.Get(), Hud().angelHealPower.Get()}) {
        SCOPED_TRACE(power->gameObject->name);
        meet();
        Seconds(0.3f);
        ASSERT_TRUE(Shown(Hud().youMeetAngel));
        ASSERT_EQ(qf::Time::TimeScale(), 0);
        Frames(30);
        EXPECT_EQ(qf::Time::TimeScale(), 0) << "the banner waits for a choice";
        power->Click();
        EXPECT_FALSE(Shown(Hud().youMeetAngel));
        EXPECT_EQ(qf::Time::TimeScale(), 1);
        Frames(30);
        EXPECT_EQ(qf::Time::TimeScale(), 1);
    }
    meet();
    Seconds(0.1f);
    Hud().angelHealPower->Click();  // before the encounter stops time
    Seconds(0.5f);
    EXPECT_FALSE(Shown(Hud().youMeetAngel));
    EXPECT_EQ(qf::Time::TimeScale(), 1);
}

}  // namespace
}  // namespace quiverfall::testing

// From launch to play and back: the splash leaves for the menu only after its consent step and
// 2 s, the loading scene shows an interstitial between levels from the third level on, goes home
// without one and opens the menu when it has no target; the menu's play button, switches,
// privacy link and withdrawal; the persistent objects.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Time.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Ui.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/CCPAHandler.h"
#include "game/ads/UMPConsentManager.h"
#include "game/device/MemoryMonitor.h"
#include "game/device/RenderSettingsManager.h"
#include "game/scenes/FlowScenes.h"
#include "game/scenes/PersistentObjects.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SceneLoader.h"
#include "game/shared/Constant.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/consent/ConsentService.h"
#include "tests/game/GameTest.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::testing {
namespace {

using qf::sdk::ConsentService;
using qf::sdk::ConsentSettings;

// Goes through the process-wide instance, not through the engine, so tests that build a new engine
// for each case still reach their settings the same way.
qf::PreferenceStore& Prefs() {
    return qf::PreferenceStore::Instance();
}

class SceneFlowScenesTest : public GameTest {
protected:
    // Must stay repeatable, because looping tests call it once more on each fresh engine. The
    // scenes are registered on that engine, so a new engine has none of them until this has run.
    void SetUp() override {
        Reset();
        RegisterFlowScenes(*engine);
        engine->Scenes().Register("DuskmarchGameplay", [this] {
            gameplayBuilds.push_back(engine->GetTime().unscaledTime);
            MakePersistentObjects();
        });
    }
    void TearDown() override {
        // The engine is torn down before the reset, so process-wide state changed on its way out
        // is reset too and does not reach the next test.
        EngineTest::TearDown();
        Reset();
    }
    static void Reset() {
        ResetProcessState();
        // A test may install a browser launcher that captures its own local variables by
        // reference; left in place, it would refer to variables that no longer exist.
        qf::Browser::ResetToDefaults();
    }
    // Turns scripted answers on whatever the caller passed, so no test waits for a person. It is
    // called before the scene is opened, and after StoredConsent when a test needs an earlier
    // state on disk.
    ConsentService& Consent(ConsentSettings settings = {}) {
        settings.scriptAnswers = true;
        return engine->EmplaceService<ConsentService>(settings, dataDir.Path());
    }
    void StoredConsent(const char* status) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the service is created on the same directory.
        std::ofstream(dataDir / ConsentService::StateFileName) << "{\"status\": \"" << status << "\"}";
    }
    // Loads a scene and runs its first frame; the clock then counts from its start.
    void Open(const char* scene) {
        engine->Scenes().LoadScene(scene);
        Frames(1);
        // Taken after the first frame, so that frame is not part of the measured time. Unscaled
        // time keeps the measure right when a test sets the time scale to 0.
        start = engine->GetTime().unscaledTime;
    }
    double Since() const { return engine->GetTime().unscaledTime - start; }
    // Seconds from the scene's start until `name` is the active scene; -1 when it never is.
    double UntilScene(const char* name, float limit = 10) {
        // The limit bounds the stepping from this call, while the returned time counts from the
        // last Open. A test can therefore wait for something else first and still compare the
        // result with the scene's start.
        if (!engine->StepUntil([&] { return engine->Scenes().ActiveSceneName() == name; }, limit)) return -1;
        return Since();
    }
    qf::Button& ButtonNamed(const char* name) {
        qf::GameObject* object = engine->Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<qf::Button>();
    }
    MainMenu& Menu() { return *engine->FindObjectOfType<MainMenu>(); }
    // A running count of log lines, so tests take the number before a step and compare against it
    // afterwards.
    size_t InterstitialShows() { return qf::PlatformLog::Count("ZQ >> Admob:iad:ShowCall"); }
    qf::sdk::AnalyticsService& Events() { return qf::sdk::AnalyticsService::Of(*engine); }

    double start = 0;
    std::vector<double> gameplayBuilds;
};

TEST_F(SceneFlowScenesTest, TheSplashLeavesForTheMenuOnlyAfterItsConsentStepAndTwoSeconds) {
    struct Case {
        const char* name;
        bool settledBefore;
        double answerSeconds;
    };
    for (const Case& c : {Case{"consent settled on an earlier launch", true, 1.5}, Case{"a quick answer", false, 0.1},
                          Case{"a slow answer", false, 4}}) {
        SCOPED_TRACE(c.name);
        // The old engine is destroyed explicitly because assigning the new one directly would
        // construct it while the old one was still alive.
        engine.reset();
        Reset();
        engine = std::make_unique<qf::Engine>();
        SetUp();
        // Every case ends with CCPA stored as 1; the unsettled cases must not start with that
        // value.
        Prefs().DeleteAll();
        if (c.settledBefore) Prefs().SetInt("CCPA", 1);
        ConsentSettings settings;
        settings.answers = {"accept"};
        settings.answerSeconds = c.answerSeconds;
        Consent(settings);
        Open("Splash");
        qf::GameObject* title = engine->FindObjectOfType<CCPAHandler>()->splashItems.front().Get();
        ASSERT_TRUE(engine->StepUntil([&] { return title->ActiveSelf(); }, 10));
        const double revealed = Since();
        const double menu = UntilScene("DuskmarchMainMenu");
        // Both bounds are needed: the 2 s alone would also hold if the splash left while the 4 s
        // answer was still pending.
        EXPECT_GE(menu, 2.0);
        EXPECT_GT(menu, revealed);
        EXPECT_EQ(Prefs().GetInt("CCPA"), 1);
        EXPECT_EQ(SceneLoader::_SceneName, "DuskmarchMainMenu");
        if (c.settledBefore) {
            // With consent settled, the title appears at about 1.1 s, earlier than the scripted
            // answer's 1.5 s, so the reveal cannot have waited for an answer.
            EXPECT_NEAR(revealed, 1.1, 0.05);
        }
    }
}

TEST_F(SceneFlowScenesTest, LeavingALevelShowsAnInterstitialFromTheThirdLevelOn) {
    // Levels are counted from 0 here: 1 is the second level and brings no interstitial, 2 is the
    // third and the first to bring one.
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        engine.reset();
        Reset();
        engine = std::make_unique<qf::Engine>();
        SetUp();
        // SetUp leaves this list alone, so the first round's build would fail the second round's
        // check that nothing has been built yet.
        gameplayBuilds.clear();
        Consent();
        Constant::currentLevel = level;
        SceneLoader::_SceneName = "DuskmarchGameplay";
        Open("Loading");
        const size_t before = InterstitialShows();
        EXPECT_TRUE(engine->Find("LoadingCover")->ActiveSelf());
        // The steps bracket the moment of the ad: nothing at 0.95 s, and at 1.05 s one show for
        // level 2 and still none for level 1.
        Seconds(0.95f);
        EXPECT_EQ(InterstitialShows(), before);
        Seconds(0.1f);
        EXPECT_EQ(InterstitialShows(), before + (level > 1 ? 1 : 0));
        // This reaches 2.9 s, with the load not yet begun; the next 0.1 s reaches 3.0 s, when it
        // must have. The timing is the same with and without the ad.
        Seconds(1.85f);
        EXPECT_FALSE(engine->Scenes().IsLoading());
        EXPECT_TRUE(gameplayBuilds.empty());
        Seconds(0.1f);
        EXPECT_TRUE(engine->Scenes().IsLoading());
        ASSERT_NE(UntilScene("DuskmarchGameplay"), -1);
        EXPECT_EQ(gameplayBuilds.size(), 1u);
    }
}

TEST_F(SceneFlowScenesTest, HomeGoesThroughTheLoadingSceneWithoutAnAd) {
    Consent();
    // Level 5 would bring an interstitial on the way to another level, so its absence here is due
    // to the menu being the target.
    Constant::currentLevel = 5;
    SceneLoader::_SceneName = "DuskmarchMainMenu";
    Open("Loading");
    const size_t before = InterstitialShows();
    EXPECT_NEAR(UntilScene("DuskmarchMainMenu"), 1.2, 0.1);
    EXPECT_EQ(InterstitialShows(), before);
}

TEST_F(SceneFlowScenesTest, ALoadingSceneWithoutAKnownTargetOpensTheMenu) {
    for (const char* target : {"", "Nowhere"}) {
        SCOPED_TRACE(target);
        engine.reset();
        Reset();
        engine = std::make_unique<qf::Engine>();
        SetUp();
        // Capture starts before Open because the message is expected within the scene's first
        // frame, which Open runs; the count is read straight afterwards.
        qf::PlatformLog::StartCapture();
        Consent();
        SceneLoader::_SceneName = target;
        Open("Loading");
        EXPECT_EQ(qf::PlatformLog::Count("to open; opening the menu"), 1u);
        EXPECT_NE(UntilScene("DuskmarchMainMenu", 3), -1);
    }
}

TEST_F(SceneFlowScenesTest, TheMenuShowsTheSwitchesAsTheyAreAndEffectsOffAndOnLeavesThemOn) {
    Consent();
    Constant::SFX = false;  // switched off in an earlier visit
    Open("DuskmarchMainMenu");
    MainMenu& menu = Menu();
    // If the two colours were equal, the colour checks below could not tell on from off.
    ASSERT_NE(menu.switchOnColor, menu.switchOffColor);
    // A switch reads "On" or "Off", and its button has the colour of that state.
    auto expectShows = [&](const char* name, bool on) {
        SCOPED_TRACE(name);
        qf::Button& button = ButtonNamed(name);
        EXPECT_EQ(button.gameObject->GetComponentInChildren<qf::Text>()->text, on ? "On" : "Off");
        EXPECT_EQ(button.gameObject->GetComponent<qf::Image>()->color, on ? menu.switchOnColor : menu.switchOffColor);
    };
    EXPECT_FALSE(menu.allAudioSource.front()->ActiveSelf());
    EXPECT_TRUE(menu.allAudioMusic.front()->ActiveSelf());
    ButtonNamed("SettingsButton").Click();
    expectShows("SfxToggle", false);
    expectShows("MusicToggle", true);
    // Starting from off, three clicks give on, off and on again, so both directions are checked
    // and the effects end switched on.
    ButtonNamed("SfxToggle").Click();
    expectShows("SfxToggle", true);
    ButtonNamed("SfxToggle").Click();
    expectShows("SfxToggle", false);
    ButtonNamed("SfxToggle").Click();
    EXPECT_TRUE(Constant::SFX);
    expectShows("SfxToggle", true);
    EXPECT_TRUE(menu.allAudioSource.front()->ActiveSelf());
    ButtonNamed("MusicToggle").Click();
    EXPECT_FALSE(Constant::Music);
    expectShows("MusicToggle", false);
    EXPECT_FALSE(menu.allAudioMusic.front()->ActiveSelf());
}

TEST_F(SceneFlowScenesTest, TheSettingsPanelOpensAndCloses) {
    Consent();
    Open("DuskmarchMainMenu");
    qf::GameObject* settings = Menu().settingMenu.Get();
    EXPECT_FALSE(settings->ActiveSelf());
    ButtonNamed("SettingsButton").Click();
    EXPECT_TRUE(settings->ActiveSelf());
    ButtonNamed("CloseSettings").Click();
    EXPECT_FALSE(settings->ActiveSelf());
}

TEST_F(SceneFlowScenesTest, PlayShowsTheCoverReportsAndLoadsTheLevel) {
    Consent();
    Open("DuskmarchMainMenu");
    // Goes past the 0.1 s after which the level is wired to the button, so this is the ordinary
    // tap; the earlier tap has its own test.
    Seconds(0.2f);
    ButtonNamed("Play").Click();
    EXPECT_EQ(Events().Count("design", "MainMenu:Play"), 1u);
    EXPECT_TRUE(Menu().fakeLoading->ActiveSelf());
    EXPECT_FALSE(Menu().mainMenu->ActiveSelf());
    ASSERT_NE(UntilScene("DuskmarchGameplay", 2), -1);
    EXPECT_EQ(gameplayBuilds.size(), 1u);
}

TEST_F(SceneFlowScenesTest, PlayIsWiredToTheLevelOnlyAfterATenthOfASecondAndClearedOnDisable) {
    Consent();
    Open("DuskmarchMainMenu");
    qf::Button& play = ButtonNamed("Play");
    EXPECT_EQ(play.onClick.ListenerCount(), 1u);
    Seconds(0.15f);
    EXPECT_EQ(play.onClick.ListenerCount(), 2u);
    // Disabling the menu removes both listeners, including the one that was there from the first
    // frame.
    Menu().SetEnabled(false);
    EXPECT_EQ(play.onClick.ListenerCount(), 0u);
}

TEST_F(SceneFlowScenesTest, PlayTappedAsSoonAsTheMenuAppearsStillLoadsTheLevel) {
    Consent();
    Open("DuskmarchMainMenu");
    ButtonNamed("Play").Click();  // before the level is wired to it
    EXPECT_TRUE(Menu().fakeLoading->ActiveSelf());
    ASSERT_NE(UntilScene("DuskmarchGameplay", 2), -1);
    // Exactly one build: the early tap must not be lost, nor lead to a second load once the wiring
    // arrives.
    EXPECT_EQ(gameplayBuilds.size(), 1u);
}

TEST_F(SceneFlowScenesTest, TheTenthOfASecondBeforePlayIsWiredIsRealTimeSoAnAdOnScreenDoesNotStretchIt) {
    Consent();
    Open("DuskmarchMainMenu");
    qf::Time::SetTimeScale(0);  // as under an ad
    // A wait in scaled time would make no progress here, and the count would stay at 1.
    Seconds(0.15f);
    EXPECT_EQ(ButtonNamed("Play").onClick.ListenerCount(), 2u);
    // The time scale is static, so it is put back for whatever runs next. The check above is an
    // EXPECT, so a failure there still reaches this line.
    qf::Time::SetTimeScale(1);
}

TEST_F(SceneFlowScenesTest, ThePrivacyPolicyOpensOnlyAWebAddress) {
    std::vector<std::vector<std::string>> opened;
    // Records the launch arguments instead of starting a browser, and returns true as a successful
    // launch would.
    qf::Browser::SetLauncher([&](const std::vector<std::string>& args) {
        opened.push_back(args);
        return true;
    });
    Consent();
    Open("DuskmarchMainMenu");
    MainMenu& menu = Menu();
    EXPECT_EQ(menu.privacyPolicyUrl.rfind("https://", 0), 0u) << "the build's setting";
    ButtonNamed("SettingsButton").Click();
    ButtonNamed("PrivacyPolicy").Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].back(), menu.privacyPolicyUrl);
    EXPECT_EQ(Events().Count("design", "PrivacyPolicy:Clicked"), 1u);
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "", "https://a.example/\n--x"}) {
        SCOPED_TRACE(address);
        menu.privacyPolicyUrl = address;
        const size_t errors = qf::PlatformLog::Count("the privacy policy");
        menu.PrivacyPolicyButton();
        // Still 1 from the button click above: none of these addresses reaches the launcher, and
        // each adds one log entry instead.
        EXPECT_EQ(opened.size(), 1u);
        EXPECT_EQ(qf::PlatformLog::Count("the privacy policy"), errors + 1);
    }
}

TEST_F(SceneFlowScenesTest, AWithdrawalAnsweredRequiredForgetsTheSettledConsent) {
    for (const char* answer : {"withdraw", "keep"}) {
        SCOPED_TRACE(answer);
        engine.reset();
        Reset();
        engine = std::make_unique<qf::Engine>();
        SetUp();
        // Both rounds start from consent already obtained and settled, so the final value depends
        // on the answer alone.
        StoredConsent("Obtained");
        Prefs().SetInt("CCPA", 1);
        ConsentSettings settings;
        settings.answers = {answer};
        settings.answerSeconds = 0.5;
        Consent(settings);
        Open("DuskmarchMainMenu");
        ButtonNamed("SettingsButton").Click();
        ButtonNamed("WithdrawConsent").Click();
        Seconds(2);
        // The answer comes 0.5 s after it is asked for, well inside the 2 s. Keeping consent
        // leaves the 1, so merely opening the question does not clear it.
        EXPECT_EQ(Prefs().GetInt("CCPA"), std::string(answer) == "withdraw" ? 0 : 1);
    }
}

TEST_F(SceneFlowScenesTest, APlainStatusAnswerStoresCCPAOnlyForRequired) {
    Consent();
    Open("DuskmarchMainMenu");
    Prefs().SetInt("CCPA", 1);
    // The other statuses go first while the value is 1; after status 2 has stored 0, a wrong write
    // of 0 by one of them would go unnoticed.
    for (int status : {-1, 0, 1, 3}) Menu().ConsentStatus(status);
    EXPECT_EQ(Prefs().GetInt("CCPA"), 1);
    Menu().ConsentStatus(2);
    EXPECT_EQ(Prefs().GetInt("CCPA"), 0);
}

TEST_F(SceneFlowScenesTest, ThePersistentObjectsAreMadeOnceAndSurviveSceneLoads) {
    Consent();
    Open("DuskmarchMainMenu");
    Open("Loading");
    Open("DuskmarchMainMenu");
    // Three scenes were opened in a row, so a second copy made by a later one, or a copy lost in a
    // load, would change these counts from 1.
    EXPECT_EQ(engine->FindObjectsOfType<SceneLoader>().size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<AdmobAdsManager>().size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<UMPConsentManager>().size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<MemoryMonitor>().size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<RenderSettingsManager>().size(), 1u);
    EXPECT_TRUE(SceneLoader::Instance && UMPConsentManager::Instance && MemoryMonitor::instance &&
                RenderSettingsManager::instance && MediationHandler::Instance);
    EXPECT_FALSE(UMPConsentManager::Instance->testDeviceHashedIds.empty());
}

}  // namespace
}  // namespace quiverfall::testing

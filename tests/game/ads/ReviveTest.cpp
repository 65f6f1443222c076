// The revive offer on the real ad manager and the SDK stand-in: its countdown, a watched ad,
// repeated deaths, a paused game, requests that end with no callback, and no ad at all.
#include "engine/ui/Ui.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/screens/ReviveScript.h"
#include "tests/game/ads/AdTestHarness.h"

namespace quiverfall {
namespace {

using namespace testing;

class ReviveTest : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        hub = Make("EventHandler")->AddComponent<EventHandler>();
        hub->OnLevelFailed.Add(hub, [this] { ++failed; });
        hub->OnPlayerRevive.Add(hub, [this] { ++revived; });
        qf::GameObject* canvas = Make("Canvas");
        canvas->AddComponent<qf::Canvas>();
        panel = Element("RevivePanel", canvas->transform);
        panel->SetActive(false);  // as the HUD builds it: hidden until the hero dies
        revive = panel->AddComponent<ReviveScript>();
        qf::GameObject* offer = Element("RevivePannel", panel->transform);
        revive->revivePannel = offer;
        revive->reviveFiller = Element("ReviveFiller", offer->transform)->AddComponent<qf::Image>();
        revive->reviveFiller->type = qf::Image::Type::Filled;
        revive->numberTxt = Element("NumberTxt", offer->transform)->AddComponent<qf::Text>();
        revive->confirmRevive = Element("ConfirmRevive", offer->transform)->AddComponent<qf::Button>();
        revive->exitRevive = Element("ExitRevive", offer->transform)->AddComponent<qf::Button>();
        qf::GameObject* noAds = Element("NoAdsAvaiableText", panel->transform);
        revive->noAdsAvaiableText = noAds;
        noAds->SetActive(false);
    }
    qf::GameObject* Element(const char* name, qf::Transform* parent) {
        qf::GameObject* o = Make(name, parent);
        o->AddComponent<qf::RectTransform>()->sizeDelta = {200, 100};
        return o;
    }
    // The hero has died: the game manager shows the panel.
    void Die() { panel->SetActive(true); }
    void Watch() { revive->confirmRevive->Click(); }
    bool Showing() const { return panel->ActiveInHierarchy(); }
    const std::string& Number() const { return revive->numberTxt->text; }

    EventHandler* hub = nullptr;
    qf::GameObject* panel = nullptr;
    ReviveScript* revive = nullptr;
    int failed = 0, revived = 0;
};

TEST_F(ReviveTest, WithoutATapTheLevelFailsOnceAfterTheCountdown) {
    Initialised();
    Die();
    EXPECT_EQ(Design("Gameplay:Revive:DisplayPanel"), 1u);
    EXPECT_EQ(Number(), "5");
    Seconds(2.35f);
    EXPECT_EQ(Number(), "3");
    EXPECT_NEAR(revive->reviveFiller->FillAmount(), 0.55f, 0.02f);
    Seconds(2.7f);  // 5.05 s
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(Showing());
    Seconds(0.2f);  // the countdown ends at 5.1 s and fails the level 0.1 s later
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(Showing());
    Seconds(5);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(revived, 0);
}

TEST_F(ReviveTest, TheCloseButtonAndTheCountdownEndFailTheLevelOnce) {
    Initialised();
    Die();
    Seconds(5.05f);
    revive->exitRevive->Click();  // just before the countdown's own end
    Seconds(1);
    EXPECT_EQ(failed, 1);
}

TEST_F(ReviveTest, AWatchedAdRevivesAndAsksForAnInterstitialFiveSecondsLater) {
    auto* gm = Make("GameManager")->AddComponent<GameManager>();
    ASSERT_TRUE(GameManager::instance.Get() == gm);
    Initialised(Units(false));
    LoadedRewarded();
    Die();
    Seconds(3);
    const std::string atTap = Number();
    Watch();
    EXPECT_EQ(Design("Gameplay:Revive:rAdTap"), 1u);
    EXPECT_EQ(Design("Gameplay:Revive:rAdDisplay"), 1u);
    ASSERT_TRUE(Until([this] { return revived == 1; }, 5));
    EXPECT_EQ(Number(), atTap);  // the countdown stopped where it was
    EXPECT_FALSE(Showing());
    const float at = qf::Time::GameTime();
    std::vector<float> requests = TimesOf("ZQ >> Admob:iad:LoadRequest", 7);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NEAR(requests[0] - at, 5, 0.1);
    Seconds(10);
    EXPECT_EQ(failed, 0);
}

TEST_F(ReviveTest, TwoDeathsTwoRevives) {
    Initialised(Units(false));
    for (int death = 1; death <= 2; ++death) {
        LoadedRewarded();
        Seconds(2);  // the lock and the cooldown of the last ad are long over
        Die();
        EXPECT_EQ(Number(), "5");
        Seconds(1);
        Watch();
        ASSERT_TRUE(Until([&] { return revived == death; }, 6)) << death;
    }
    EXPECT_EQ(Design("Admob:rAd:Reward"), 2u);
    EXPECT_EQ(failed, 0);
}

TEST_F(ReviveTest, APausedGameFreezesTheCountdown) {
    Initialised();
    Die();
    Seconds(1);
    qf::Time::SetTimeScale(0);
    const std::string frozen = Number();
    const float fill = revive->reviveFiller->FillAmount();
    Seconds(10);
    EXPECT_EQ(Number(), frozen);
    EXPECT_FLOAT_EQ(revive->reviveFiller->FillAmount(), fill);
    EXPECT_EQ(failed, 0);
    qf::Time::SetTimeScale(1);
    Seconds(4.5f);
    EXPECT_EQ(failed, 1);
}

TEST_F(ReviveTest, AnAdClosedEarlyLetsTheCountdownGoOnAndTheButtonWorkAgain) {
    Initialised(Units(false));
    LoadedRewarded();
    Die();
    Seconds(2);
    sdk->ScriptShow({ShowOutcome::Kind::CloseEarly, 1.0});
    Watch();
    const std::string atTap = Number();
    ASSERT_TRUE(Until([this] { return !sdk->IsShowing(); }, 3));
    Frames(2);
    EXPECT_TRUE(revive->canRevive);
    EXPECT_EQ(Number(), atTap);
    Seconds(1.5f);
    EXPECT_NE(Number(), atTap);  // counting down again
    Watch();                     // no ad loaded yet: nothing to show, the level fails after the message
    Seconds(5);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(revived, 0);
}

TEST_F(ReviveTest, ASilentRefusalLetsTheCountdownGoOn) {
    Initialised();
    LoadedRewarded();
    Die();
    Seconds(1);
    manager->NoAdShownCallInASecond();  // a show a moment ago holds the lock
    Watch();
    Frames(2);
    EXPECT_TRUE(revive->canRevive);
    Seconds(4.3f);
    EXPECT_EQ(failed, 1);
}

TEST_F(ReviveTest, WithNoAdTheMessageShowsThenTheLevelFails) {
    Initialised(Units(false));
    Die();
    Seconds(1);
    Watch();
    EXPECT_EQ(Design("Gameplay:Revive:rAdNotLoaded"), 1u);
    Seconds(0.05f);
    EXPECT_FALSE(revive->revivePannel->ActiveSelf());
    EXPECT_TRUE(revive->noAdsAvaiableText->ActiveSelf());
    Seconds(1.4f);
    EXPECT_EQ(failed, 0);
    Seconds(0.3f);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(Showing());
}

TEST_F(ReviveTest, WithoutAnyAdManagerTheOfferRunsOutItsCountdown) {
    Die();
    Seconds(1);
    Watch();
    Seconds(4.5f);
    EXPECT_EQ(failed, 1);
}

TEST_F(ReviveTest, CallbacksOutlivingTheirShowingDoNothing) {
    Initialised(Units(false));
    LoadedRewarded();
    Die();
    Seconds(1);
    Watch();
    revive->ContinueLevelFail();  // given up under the ad (as a test can, a player cannot)
    ASSERT_TRUE(Until([this] { return !sdk->IsShowing(); }, 5));
    Seconds(1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(revived, 0);
}

}  // namespace
}  // namespace quiverfall

// Rewarded shows as a caller sees them (which callbacks, which reports), the fallback
// interstitials, and the time freeze, lock and cooldown around every show.
#include "tests/game/ads/AdTestHarness.h"

namespace quiverfall {
namespace {

using namespace testing;

// Drives the ad manager against a scripted ad SDK and checks what the caller of a show gets back:
// the callbacks counted in RewardedCalls, the analytics events and the log lines. A test brings
// the manager up, makes an ad ready with one of the Loaded helpers, asks for the show and then
// steps time until the ad has left the screen. What is read before the first step after a show was
// done inside the call itself; the rest arrives with later frames. The last tests take the same
// route to the time scale, the lock around a show and the cooldown after it.
class RewardedShowTest : public AdTest {
protected:
    // The callbacks count into the caller's object while later frames are stepped, so it has to
    // outlive the ad.
    void Show(RewardedCalls& calls) {
        manager->ShowRewardedVideo(calls.Reward(), calls.Shown(), calls.NotGiven(), "Gameplay_Revive", true);
    }
    // Steps until the ad on screen has gone; false if it is still up after `seconds`.
    bool UntilClosed(float seconds = 10) {
        return Until([this] { return !sdk->IsShowing(); }, seconds);
    }
};

TEST_F(RewardedShowTest, AWatchedAdRewardsOnceAndReportsEveryStep) {
    Initialised();
    LoadedRewarded();
    RewardedCalls calls;
    Show(calls);
    // No frame has been stepped yet, so the shown callback and the open flag belong to the show
    // call itself, while the reward is looked for only after the ad has gone.
    EXPECT_EQ(calls.shown, 1);
    EXPECT_TRUE(AdmobAdsManager::isAdOpen);
    ASSERT_TRUE(sdk->IsShowing());
    EXPECT_EQ(sdk->Showing()->Format(), AdFormat::Rewarded);
    ASSERT_TRUE(UntilClosed());
    EXPECT_EQ(calls.reward, 1);
    EXPECT_EQ(calls.notGiven, 0);
    EXPECT_FALSE(AdmobAdsManager::isAdOpen);
    EXPECT_EQ(manager->rAdStatus, AdLoadingStatus::Closed);
    // Each step has to be reported exactly once, so a repeated report fails here just as a missing
    // one does.
    for (const char* id :
         {"Admob:rAd:ShowCall", "Admob:rAd:WillDisplay", "Admob:rAd:Displayed", "Admob:rAd:Reward", "Admob:rAd:Closed"})
        EXPECT_EQ(Design(id), 1u) << id;
    EXPECT_EQ(AdEvents("RewardReceived:RewardedVideo:RewardedPlacemnet"), 1u);
    EXPECT_EQ(AdEvents("Show:RewardedVideo:RewardedPlacemnetTimer"), 1u);
    EXPECT_EQ(analytics->Count("timer", "RewardedPlacemnetTimer"), 1u);
}

TEST_F(RewardedShowTest, AnAdClosedEarlyCallsNothingBackAndReloadsSixSecondsLater) {
    Initialised();
    manager->StopAllRoutines();  // no start-up loads in the way
    LoadedRewarded();
    sdk->ScriptShow({ShowOutcome::Kind::CloseEarly, 1.0});
    RewardedCalls calls;
    Show(calls);
    ASSERT_TRUE(UntilClosed());
    // The close time is read before TimesOf steps the clock on. Its window of 8 seconds outlasts
    // the 6 second reload delay, and exactly one request may fall inside it.
    const float closed = qf::Time::GameTime();
    std::vector<float> reloads = TimesOf("ZQ >> Admob:rad:LoadRequest", 8);
    EXPECT_EQ(calls.shown, 1);
    // Outcomes leaves the shown callback out: shown is 1 here while Outcomes is 0.
    EXPECT_EQ(calls.Outcomes(), 0);
    ASSERT_EQ(reloads.size(), 1u);
    EXPECT_NEAR(reloads[0] - closed, 6, 0.05);
}

TEST_F(RewardedShowTest, TheCloseButtonEndsTheAdWithoutAReward) {
    Initialised();
    LoadedRewarded();
    RewardedCalls calls;
    Show(calls);
    Seconds(1);
    TapClose();
    Frames(2);
    EXPECT_FALSE(sdk->IsShowing());
    // Five more seconds give a late callback the time to turn up before the count is read.
    Seconds(5);
    EXPECT_EQ(calls.Outcomes(), 0);
}

// The refusals that call nothing back.
struct RefusalCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture and reach their state only
    // through the manager passed in or through statics.
    void (*before)(AdmobAdsManager&);
    // The log line expected from the refusal; the silence of the callbacks alone would not tell
    // one gate from another.
    const char* line;
    bool initialise;
};

class RewardedRefusalTest : public RewardedShowTest, public ::testing::WithParamInterface<RefusalCase> {};

// In the initialised cases a rewarded ad is loaded first, so the refusal comes from the gate under
// test and not from having nothing to show.
TEST_P(RewardedRefusalTest, CallsNoCallback) {
    const RefusalCase& c = GetParam();
    if (c.initialise) {
        Initialised();
        LoadedRewarded();
    } else {
        Manager();
    }
    // Runs after the load, so only the show meets the closed gate.
    c.before(*manager);
    RewardedCalls calls;
    Show(calls);
    Seconds(5);
    EXPECT_EQ(calls.shown + calls.Outcomes(), 0) << c.name;
    EXPECT_FALSE(sdk->IsShowing()) << c.name;
    EXPECT_GE(Logged(c.line), 1u) << c.name;
}

// The case name becomes part of the test name, so it has to be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Gates, RewardedRefusalTest,
    ::testing::Values(RefusalCase{"Region", [](AdmobAdsManager&) { Constant::ifUserGeoIsCN = true; },
                                  "ChinaGEO No-NewDesignEvent", true},
                      RefusalCase{"Lock", [](AdmobAdsManager& m) { m.NoAdShownCallInASecond(); },
                                  "No-Ad Should be Called twice in the a second", true},
                      RefusalCase{"NotInitialised", [](AdmobAdsManager&) {}, "ZQ >> Admob:rad:ShowCall", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedShowTest, WithTheOnLoadingAdReadyItStandsInAndRewardsWhenDisplayed) {
    Initialised();
    ASSERT_TRUE(Until([this] { return manager->IsOnLoadingAdReady(); }, 4));  // loaded by the start-up routine
    ASSERT_FALSE(manager->IsRewardedAdReady());
    RewardedCalls calls;
    Show(calls);
    EXPECT_EQ(Design("Admob:rAd:FallbackShowCall"), 1u);
    EXPECT_EQ(Design("Admob:rAd:Fallback1"), 1u);
    EXPECT_EQ(calls.shown, 1);
    EXPECT_EQ(calls.reward, 0);
    ASSERT_TRUE(sdk->IsShowing());
    EXPECT_EQ(sdk->Showing()->UnitId(), "unit/on-loading");
    Frames(2);
    EXPECT_EQ(calls.reward, 1);  // on display, not on completion
    ASSERT_TRUE(UntilClosed());
    EXPECT_EQ(calls.reward, 1);
    EXPECT_EQ(calls.notGiven, 0);
}

TEST_F(RewardedShowTest, WithOnlyTheInterstitialReadyItStandsIn) {
    Initialised(Units(false));
    LoadedInterstitial();
    RewardedCalls calls;
    Show(calls);
    EXPECT_EQ(Design("Admob:rAd:Fallback2"), 1u);
    ASSERT_TRUE(sdk->IsShowing());
    EXPECT_EQ(sdk->Showing()->UnitId(), "unit/interstitial");
    Frames(2);
    EXPECT_EQ(calls.reward, 1);
    ASSERT_TRUE(UntilClosed());
    EXPECT_EQ(calls.Outcomes(), 1);
}

TEST_F(RewardedShowTest, WithNothingReadyTheRewardIsNotGiven) {
    Initialised(Units(false));
    RewardedCalls calls;
    Show(calls);
    // The answer comes within the show call, with no frame stepped, and the open flag must not be
    // left set by a show that put nothing on screen.
    EXPECT_EQ(Design("Admob:rAd:NoFallbackAd"), 1u);
    EXPECT_EQ(calls.notGiven, 1);
    EXPECT_EQ(calls.reward + calls.shown, 0);
    EXPECT_FALSE(AdmobAdsManager::isAdOpen);
    EXPECT_EQ(AdEvents("FailedShow:RewardedVideo:RewardedAd"), 1u);
}

TEST_F(RewardedShowTest, OfflineTheRewardIsNotGiven) {
    Initialised();
    Offline();
    RewardedCalls calls;
    Show(calls);
    // No ad was loaded here either, so this report is what tells the missing connection from the
    // missing fallback above.
    EXPECT_EQ(Design("AdSpinner:InternetNotAvailable"), 1u);
    EXPECT_EQ(calls.notGiven, 1);
    EXPECT_EQ(calls.reward + calls.shown, 0);
}

TEST_F(RewardedShowTest, TheWaitingScreenShowsTheAdWithThePendingReward) {
    Manager(Units(false));
    RewardedCalls calls;
    // Asked before the SDK is ready: refused, but the request is kept for the waiting screen.
    manager->ShowRewardedVideo(calls.Reward(), calls.Shown(), calls.NotGiven(), "Gameplay_Revive", true);
    ASSERT_TRUE(Until([] { return Constant::isAdmobInitialized; }, 2));
    EXPECT_EQ(calls.shown + calls.Outcomes(), 0);
    // Scripts the load that LoadAdOnRuntime sets off, so it has to come before that call.
    NextLoad(AdFormat::Rewarded, true, "", 1.0);
    manager->LoadAdOnRuntime();
    EXPECT_EQ(Design("AdSpinner:AdRequest"), 1u);
    ASSERT_TRUE(Until([this] { return sdk->IsShowing(); }, 3));
    EXPECT_EQ(Design("AdSpinner:AdDisplayed"), 1u);
    // These are the callbacks handed over before the SDK was ready; no second show request was
    // made.
    EXPECT_EQ(calls.shown, 1);
    ASSERT_TRUE(UntilClosed());
    EXPECT_EQ(calls.reward, 1);
}

TEST_F(RewardedShowTest, AServedRequestIsNeverAnsweredAgainByTheWaitingScreen) {
    Initialised(Units(false));
    LoadedRewarded();
    RewardedCalls calls;
    Show(calls);
    ASSERT_TRUE(UntilClosed());
    ASSERT_EQ(calls.reward, 1);
    // Takes the test past the one second lock that follows an ad, so the lock cannot be what keeps
    // the waiting screen quiet.
    Seconds(2);
    manager->LoadAdOnRuntime();
    Seconds(15);
    EXPECT_EQ(calls.Outcomes(), 1);
}

// ---- time, lock and cooldown ------------------------------------------------------------------

TEST_F(RewardedShowTest, AnAdAskedForUnderAnotherDoesNotLeaveTheGameFrozen) {
    Initialised();
    LoadedInterstitial();
    LoadedOnLoadingAd();
    manager->ShowOnLoadingAd({});
    Frames(2);
    ASSERT_EQ(qf::Time::TimeScale(), 0);
    manager->ShowInterstitial({});  // the interstitial's show has no lock; the SDK refuses it
    // If the refused show took the frozen scale of 0 for the one to restore, the game would still
    // stand at 0 after this close.
    ASSERT_TRUE(UntilClosed());
    Frames(2);
    EXPECT_EQ(qf::Time::TimeScale(), 1);
}

TEST_F(RewardedShowTest, GameTimeStandsStillUnderAnAdAndRunsTheFrameAfterItCloses) {
    Initialised();
    LoadedInterstitial();
    manager->ShowInterstitial({});
    Frames(2);
    EXPECT_EQ(qf::Time::TimeScale(), 0);
    // Game time has to stay at this value while Seconds steps on, so the harness does not measure
    // its steps in game time.
    const float frozenAt = qf::Time::GameTime();
    Seconds(1);
    EXPECT_FLOAT_EQ(qf::Time::GameTime(), frozenAt);
    ASSERT_TRUE(UntilClosed());
    EXPECT_EQ(qf::Time::TimeScale(), 1);
}

TEST_F(RewardedShowTest, AnAdShownWhilePausedLeavesTheGamePaused) {
    Initialised();
    LoadedInterstitial();
    // The scale to go back to is the one found at the show, here 0, so closing the ad must not set
    // it to 1.
    qf::Time::SetTimeScale(0);
    manager->ShowInterstitial({});
    ASSERT_TRUE(UntilClosed());
    Frames(3);
    EXPECT_EQ(qf::Time::TimeScale(), 0);
    EXPECT_FALSE(AdmobAdsManager::isAdOpen);
}

TEST_F(RewardedShowTest, TheLockSpansTheAdAndOneSecondAfterIt) {
    Initialised(Units(false));
    LoadedRewarded();
    RewardedCalls first, second, third;
    Show(first);
    Seconds(1.5f);
    Show(second);  // under the ad
    ASSERT_TRUE(UntilClosed());
    // 0.85 seconds after the close is still inside the lock, so this is the second refusal after
    // the one under the ad. The next step brings it to 0.85 + 0.2 = 1.05 seconds, where the third
    // request passes and the count stays at 2.
    Seconds(0.85f);
    Show(second);
    EXPECT_EQ(Logged("No-Ad Should be Called twice in the a second"), 2u);
    Seconds(0.2f);
    Show(third);
    EXPECT_EQ(Logged("No-Ad Should be Called twice in the a second"), 2u);
    EXPECT_EQ(second.shown + second.Outcomes(), 0);
    EXPECT_EQ(third.notGiven, 1);  // nothing was ready: the request went ahead and found nothing
}

TEST_F(RewardedShowTest, TheCooldownRunsFromTheLastClose) {
    Initialised();
    EXPECT_TRUE(AdFrequncyManager::CanShowAd());  // the first ad is never held back
    LoadedInterstitial();
    manager->ShowInterstitial({});
    ASSERT_TRUE(UntilClosed());
    // 5 seconds after the close is under the limit of 6; the later 1.05 make 6.05, just past it.
    Seconds(5);
    EXPECT_FALSE(AdFrequncyManager::CanShowAd());
    EXPECT_TRUE(PlatformLog::Contains("It's been less than 6 seconds since the last ad. Skipping this ad."));
    Seconds(1.05f);
    EXPECT_TRUE(AdFrequncyManager::CanShowAd());
}

}  // namespace
}  // namespace quiverfall

// Shows that go wrong around another call: a failure to open always reaches its unit's handler,
// and game time stays frozen while any ad is on screen, whatever is asked for meanwhile.
#include "tests/game/ads/AdTestHarness.h"

namespace quiverfall {
namespace {

using namespace testing;

enum class Unit { Interstitial, OnLoading, Rewarded, AppOpen };

class ShowFailureTest : public AdTest, public ::testing::WithParamInterface<Unit> {
protected:
    void Loaded(Unit unit) {
        switch (unit) {
            case Unit::Interstitial:
                LoadedInterstitial();
                break;
            case Unit::OnLoading:
                LoadedOnLoadingAd();
                break;
            case Unit::Rewarded:
                LoadedRewarded();
                break;
            case Unit::AppOpen:
                manager->RequestAppOpenAd();
                ASSERT_TRUE(Until([this] { return manager->CanShowAppOpen(); }, 2));
                break;
        }
        Frames(2);  // its notices registered, as long before a show as in play
    }
    void Show(Unit unit) {
        switch (unit) {
            case Unit::Interstitial:
                manager->ShowInterstitial({});
                break;
            case Unit::OnLoading:
                manager->ShowOnLoadingAd({});
                break;
            case Unit::Rewarded:
                manager->ShowRewardedVideo(calls.Reward(), calls.Shown(), calls.NotGiven(), "Gameplay_Revive", true);
                break;
            case Unit::AppOpen:
                manager->ShowAppOpenAdIfAvailable();
                break;
        }
    }
    void Load(Unit unit) {
        switch (unit) {
            case Unit::Interstitial:
                manager->LoadInterstitial();
                break;
            case Unit::OnLoading:
                manager->LoadOnLoadingAd();
                break;
            case Unit::Rewarded:
                manager->LoadRewardedVideo();
                break;
            case Unit::AppOpen:
                manager->RequestAppOpenAd();
                break;
        }
    }
    static const char* FailureLine(Unit unit) {
        switch (unit) {
            case Unit::Interstitial:
                return "ZQ >> Admob:iad:ShowFail";
            case Unit::OnLoading:
                return "ZQ >> Admob:onLoadingAd:ShowFail";
            case Unit::Rewarded:
                return "ZQ >> Admob:rad:FailedToShow";
            case Unit::AppOpen:
                break;
        }
        return "App open ad failed to open full screen content";
    }
    RewardedCalls calls;
};

std::string Name(const ::testing::TestParamInfo<Unit>& info) {
    static const char* names[] = {"Interstitial", "OnLoading", "Rewarded", "AppOpen"};
    return names[static_cast<int>(info.param)];
}

// ---- a failure to open with a load of the same unit in the same frame --------------------------------

class FailureWithALoadTest : public ShowFailureTest {};

TEST_P(FailureWithALoadTest, ReachesTheUnitsHandlerAndTimeRunsAgain) {
    Initialised();
    manager->StopAllRoutines();  // no start-up loads in the way
    Loaded(GetParam());
    sdk->ScriptShow({ShowOutcome::Kind::FailToOpen});
    Show(GetParam());
    ASSERT_TRUE(AdmobAdsManager::isAdOpen);
    Load(GetParam());  // replaces the ad whose failure notice is on its way
    Frames(3);
    EXPECT_EQ(Logged(FailureLine(GetParam())), 1u);
    EXPECT_FALSE(manager->IsAdOpen());
    EXPECT_EQ(qf::Time::TimeScale(), 1);
    const float before = qf::Time::GameTime();
    Seconds(1);
    EXPECT_GT(qf::Time::GameTime(), before + 0.9f);
}

INSTANTIATE_TEST_SUITE_P(, FailureWithALoadTest, ::testing::Values(Unit::Interstitial, Unit::OnLoading, Unit::Rewarded),
                         Name);

// ---- a refused interstitial call under an ad -------------------------------------------------------

class RefusedUnderAnAdTest : public ShowFailureTest {};

TEST_P(RefusedUnderAnAdTest, LeavesGameTimeFrozenUntilThatAdCloses) {
    Initialised();
    manager->StopAllRoutines();
    Loaded(GetParam());
    Show(GetParam());
    Frames(2);
    ASSERT_TRUE(sdk->IsShowing());
    ASSERT_EQ(qf::Time::TimeScale(), 0);
    manager->ShowInterstitial({});  // nothing ready: refused
    EXPECT_EQ(Logged("ZQ >> AdEvent:iAd:FailedShow"), 1u);
    const float frozenAt = qf::Time::GameTime();
    Frames(5);
    EXPECT_TRUE(sdk->IsShowing());
    EXPECT_EQ(qf::Time::TimeScale(), 0);
    EXPECT_FLOAT_EQ(qf::Time::GameTime(), frozenAt);
    ASSERT_TRUE(Until([this] { return !sdk->IsShowing(); }, 10));
    Frames(2);
    EXPECT_EQ(qf::Time::TimeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(, RefusedUnderAnAdTest,
                         ::testing::Values(Unit::Interstitial, Unit::OnLoading, Unit::Rewarded, Unit::AppOpen), Name);

}  // namespace
}  // namespace quiverfall

// The ad interface: absent until an implementation exists, then the newest one, absent again
// once destroyed.
#include <gtest/gtest.h>

#include "game/ads/MediationHandler.h"
#include "tests/support/EngineTest.h"

namespace quiverfall {
namespace {

// The smallest implementation: every request is accepted and nothing is ever ready.
class NoAds : public MediationHandler {
    QF_COMPONENT(NoAds)
public:
    int interstitialLoads = 0;
    void ResetIsAdOpen() override {}
    bool IsInterstitialAdReady() override { return false; }
    bool IsVideoAdReady() override { return true; }
    bool IsRewardedAdReady() override { return false; }
    bool IsRewardedAdReady(bool) override { return false; }
    bool IsOnLoadingAdReady() override { return false; }
    void LoadInterstitial() override { ++interstitialLoads; }
    void LoadVideo() override {}
    void LoadRewardedVideo() override {}
    void LoadOnLoadingAd() override {}
    void LoadAppOpenAd() override {}
    void ShowInterstitial(Callback) override {}
    void ShowiADFallback(Callback) override {}
    void ShowInterstitialWithDelay() override {}
    void ShowVideo() override {}
    void ShowRewardedVideo(Callback, Callback, Callback, std::string, bool) override {}
    void ShowOnLoadingAd(Callback) override {}
    void ShowiADLoadingFallback(Callback) override {}
    void ShowOnLoadingAdWhenAvailable() override {}
};

class MediationHandlerTest : public qf::testing::EngineTest {
protected:
    void SetUp() override { MediationHandler::Instance.Reset(); }
};

TEST_F(MediationHandlerTest, InstanceIsAbsentUntilAnImplementationIsCreated) {
    EXPECT_FALSE(MediationHandler::Instance);
    NoAds* ads = Make("Ads")->AddComponent<NoAds>();
    ASSERT_TRUE(MediationHandler::Instance);
    MediationHandler::Instance->LoadInterstitial();
    EXPECT_EQ(ads->interstitialLoads, 1);
    EXPECT_FLOAT_EQ(ads->waitBetweenRewardedNotLoadedRequest, 5);
    EXPECT_EQ(ads->iAdStatus, AdLoadingStatus::NotLoaded);
}

TEST_F(MediationHandlerTest, InstanceReadsAbsentOnceTheAdManagerIsDestroyed) {
    NoAds* ads = Make("Ads")->AddComponent<NoAds>();
    engine->DestroyImmediate(ads->gameObject);
    EXPECT_FALSE(MediationHandler::Instance);
}

}  // namespace
}  // namespace quiverfall

// The ad interface: absent until an implementation exists, then the newest one, absent again
// once destroyed.
#include <gtest/gtest.h>

#include "game/ads/MediationHandler.h"
#include "tests/game/FakeAds.h"
#include "tests/game/GameTest.h"
#include "tests/support/EngineTest.h"

namespace quiverfall {
namespace {

using testing::FakeAds;

class MediationHandlerTest : public testing::GameTest {
protected:
};

TEST_F(MediationHandlerTest, InstanceIsAbsentUntilAnImplementationIsCreated) {
    EXPECT_FALSE(MediationHandler::Instance);
    FakeAds* ads = Make("Ads")->AddComponent<FakeAds>();
    ASSERT_TRUE(MediationHandler::Instance);
    // Goes through the interface, so the count below proves that Instance points at this very
    // component.
    MediationHandler::Instance->LoadInterstitial();
    EXPECT_EQ(ads->Count("LoadInterstitial"), 1u);
    // Both values are read before anything sets them here, so they pin the starting state of a new
    // implementation.
    EXPECT_FLOAT_EQ(ads->waitBetweenRewardedNotLoadedRequest, 5);
    EXPECT_EQ(ads->iAdStatus, AdLoadingStatus::NotLoaded);
}

TEST_F(MediationHandlerTest, InstanceReadsAbsentOnceTheAdManagerIsDestroyed) {
    FakeAds* ads = Make("Ads")->AddComponent<FakeAds>();
    // Takes effect without a frame, so the check follows at once. Instance must read as absent,
    // not keep a dangling pointer; `ads` is not used after this.
    engine->DestroyImmediate(ads->gameObject);
    EXPECT_FALSE(MediationHandler::Instance);
}

}  // namespace
}  // namespace quiverfall

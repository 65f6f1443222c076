// The blocked region and the ads: no ad is initialised, requested or shown before the region is
// known, none at all for a blocked user, and the last known region holds from the next launch's
// start, before the remote configuration arrives again.
#include "engine/platform/PreferenceStore.h"
#include "tests/game/ads/AdTestHarness.h"

namespace quiverfall {
namespace {

using namespace testing;

class BlockedRegionTest : public AdTest {
protected:
    void SetUp() override {
        // The region comes with a remote configuration that takes 3 s.
        remoteConfigText = R"({"readyAfterSeconds": 3, "values": {"UserGeo": ")" + region + R"("}})";
        AdTest::SetUp();
    }
    // What the ads did in the first `seconds` of a launch with the manager made at start.
    struct Seen {
        bool initialised = false, requested = false, shown = false;
    };
    Seen Launch(float seconds) {
        Manager();
        Seen seen;
        const float end = qf::Time::UnscaledTime() + seconds;
        while (qf::Time::UnscaledTime() < end) {
            Frames(1);
            seen.initialised |= sdk->IsInitialized() || Logged("ZQ >> Admob:init") > 0;
            seen.requested |= sdk->LoadsInFlight() > 0 || Design("Admob:AppOpenAd:Request") > 0;
            seen.shown |= sdk->IsShowing();
        }
        return seen;
    }
    // The same data folder, a new process.
    void NextLaunch() {
        engine.reset();
        ResetProcessState();
        engine = std::make_unique<qf::Engine>();
        AdTest::SetUp();
    }
    std::string region = "1";
};

TEST_F(BlockedRegionTest, ABlockedUserGetsNoAdOnTheFirstLaunchNorOnTheNext) {
    Seen first = Launch(10);
    EXPECT_TRUE(Constant::ifUserGeoIsCN);
    EXPECT_FALSE(first.initialised);
    EXPECT_FALSE(first.requested);
    EXPECT_EQ(qf::PreferenceStore::Instance().GetInt("UserGeo"), 1) << "the region is kept for the next launch";

    NextLaunch();
    qf::PreferenceStore::Instance().SetInt("ShowAppOpenAd", 1);  // the launch ad's turn
    Seen second = Launch(10);
    EXPECT_FALSE(second.initialised);
    EXPECT_FALSE(second.requested);
    EXPECT_FALSE(second.shown);
    EXPECT_EQ(AdEvents("Show:OfferWall:AppOpenAdPlacement"), 0u);
}

class KnownRegionTest : public BlockedRegionTest {
protected:
    void SetUp() override {
        region = "0";
        BlockedRegionTest::SetUp();
    }
};

TEST_F(KnownRegionTest, OtherUsersAdsWaitForTheRegionThenStartAndTheNextLaunchStartsAtOnce) {
    Manager();
    Seconds(2.5f);
    EXPECT_FALSE(sdk->IsInitialized()) << "the region is not known yet";
    EXPECT_EQ(sdk->LoadsInFlight(), 0u);
    ASSERT_TRUE(Until([] { return Constant::isAdmobInitialized; }, 5));
    EXPECT_EQ(qf::PreferenceStore::Instance().GetInt("UserGeo"), 0);

    NextLaunch();
    Manager();
    EXPECT_TRUE(Until([] { return Constant::isAdmobInitialized; }, 1)) << "the last known region holds at start";
}

}  // namespace
}  // namespace quiverfall

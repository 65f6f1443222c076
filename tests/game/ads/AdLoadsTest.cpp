// The ad manager's loads: back-off of repeated failures per unit, deferral while a scene loads,
// offline requests, the closed unit, a load that a newer request replaced, and bad settings.
#include <fstream>

#include "tests/game/ads/AdTestHarness.h"

namespace quiverfall {
namespace {

using namespace testing;

// Drives the ad manager against a scripted SDK: NextLoad sets how coming loads of a format end,
// game time is run forward, and the log shows which requests went out and when. Two parameterised
// suites put the units through the same back-off and deferral checks, telling them apart by their
// request line in the log. The remaining tests cover single rules, among them overlapping
// requests, the blocked region and settings files. Scripted answers are used in order, so they are
// set before the requests they belong to.
class AdLoadsTest : public AdTest {};

// Gaps between a unit's load requests when every load fails: the latency plus the back-off.
struct BackoffCase {
    const char* name;
    AdFormat format;
    // Besides being counted, this line tells the test which unit it has, since the interstitial
    // and the on-loading unit share one AdFormat.
    const char* requestLine;
    bool lowEnd;
    float extra;  // seconds added to each back-off
    // A pointer to member lets one test body read whichever retry counter belongs to the unit.
    int32_t AdmobAdsManager::*attempts;
};

class AdBackoffTest : public AdTest, public ::testing::WithParamInterface<BackoffCase> {};

TEST_P(AdBackoffTest, RetriesDoubleUpToTheirCapAndASuccessResets) {
    const BackoffCase& c = GetParam();
    RenderSettingsManager::isLowEndDevice = c.lowEnd;
    const bool interstitial = std::string(c.requestLine).find(":iad:") != std::string::npos;
    // The on-loading unit loads interstitials too: keep it out of the interstitial's case.
    AdmobAdsManager* m = Initialised(Units(!interstitial));
    // Eight failures and one fill make nine requests, and so eight gaps to measure.
    for (int i = 0; i < 8; ++i) NextLoad(c.format, false, "NoFill");
    NextLoad(c.format, true);                                                        // the ninth load fills
    // The short delay puts the first request inside the stretch of time that TimesOf watches.
    if (interstitial) m->Invoke("TestLoad", 0.05f, [m] { m->LoadInterstitial(); });  // the others start by themselves
    // The waits add up to 254 s, or 270 s with the 2 extra seconds per retry, so 300 s leaves room
    // for the answers' latency and would also show a request too many after the fill.
    std::vector<float> times = TimesOf(c.requestLine, 300);
    ASSERT_EQ(times.size(), 9u) << c.name;
    // The wait doubles from 2 s and stops at 64 s, which the sixth retry reaches and the later
    // ones keep.
    const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(times[i + 1] - times[i], kLatency + expected[i] + c.extra, 0.05) << c.name << " retry " << i + 1;
    EXPECT_EQ(m->*c.attempts, 0) << c.name;
    // After the success the count starts again: the next failure waits 2 s.
    if (interstitial) {
        NextLoad(c.format, false, "InternalError");
        m->LoadInterstitial();
        // Stops 0.05 s after the failure arrives, when it has been counted but its retry is still
        // to come.
        Seconds(static_cast<float>(kLatency) + 0.05f);
        EXPECT_EQ(m->retryiADAttempt, 1);
        std::vector<float> again = TimesOf(c.requestLine, 3);
        ASSERT_EQ(again.size(), 1u);
        // GameTime() - 3 is the moment the watch began. The 2 s wait was already 0.05 s old by
        // then, so the retry is due 1.95 s into it.
        EXPECT_NEAR(again[0] - (qf::Time::GameTime() - 3), 2 - 0.05f, 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Units, AdBackoffTest,
    ::testing::Values(BackoffCase{"Interstitial", AdFormat::Interstitial, "ZQ >> Admob:iad:LoadRequest", false, 0,
                                  &AdmobAdsManager::retryiADAttempt},
                      BackoffCase{"Rewarded", AdFormat::Rewarded, "ZQ >> Admob:rad:LoadRequest", false, 0,
                                  &AdmobAdsManager::rewardedRetryAttempt},
                      BackoffCase{"OnLoading", AdFormat::Interstitial, "ZQ >> Admob:onLoadingAd:LoadRequest", false, 0,
                                  &AdmobAdsManager::retryiLoadingAttempt},
                      BackoffCase{"OnLoadingLowEnd", AdFormat::Interstitial, "ZQ >> Admob:onLoadingAd:LoadRequest",
                                  true, 2, &AdmobAdsManager::retryiLoadingAttempt}),
    [](const auto& info) { return std::string(info.param.name); });

// A load asked for during a scene load is requested this much later instead.
struct DeferralCase {
    const char* name;
    bool lowEnd;
    const char* requestLine;
    // Seconds from the call to the request. Equal bounds pin a fixed delay; where they differ, any
    // delay between them passes.
    float earliest, latest;
};

class AdDeferralTest : public AdTest, public ::testing::WithParamInterface<DeferralCase> {};

TEST_P(AdDeferralTest, ALoadDuringASceneLoadWaits) {
    const DeferralCase& c = GetParam();
    RenderSettingsManager::isLowEndDevice = c.lowEnd;
    AdUnitSettings units = Units();
    AdmobAdsManager* m = Initialised(units);
    m->StopAllRoutines();  // no start-up loads in the way
    auto* loader = Make("SceneLoader")->AddComponent<SceneLoader>();
    Frames(1);
    loader->SetIsSceneLoading(true);
    const float asked = qf::Time::GameTime();
    const std::string line = c.requestLine;
    // The request line also picks the call to make, with the on-loading unit as the remaining
    // case.
    if (line.find(":iad:") != std::string::npos)
        m->LoadInterstitial();
    else if (line.find(":rad:") != std::string::npos)
        m->LoadRewardedVideo();
    else
        m->LoadOnLoadingAd();
    EXPECT_EQ(Logged(c.requestLine), 0u);
    // The scene load ends at once, yet the request must still wait its full delay: the time runs
    // from the call, not from the end of the loading.
    loader->SetIsSceneLoading(false);
    std::vector<float> times = TimesOf(c.requestLine, 10);
    // Exactly one request may follow; a second would mean that the deferred load was asked for
    // twice.
    ASSERT_EQ(times.size(), 1u) << c.name;
    EXPECT_GE(times[0] - asked, c.earliest - 0.02f) << c.name;
    EXPECT_LE(times[0] - asked, c.latest + 0.05f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Units, AdDeferralTest,
    ::testing::Values(DeferralCase{"Interstitial", false, "ZQ >> Admob:iad:LoadRequest", 5, 5},
                      DeferralCase{"InterstitialLowEnd", true, "ZQ >> Admob:iad:LoadRequest", 5, 7},
                      DeferralCase{"Rewarded", false, "ZQ >> Admob:rad:LoadRequest", 7, 7},
                      DeferralCase{"OnLoading", false, "ZQ >> Admob:onLoadingAd:LoadRequest", 3, 3},
                      DeferralCase{"OnLoadingLowEnd", true, "ZQ >> Admob:onLoadingAd:LoadRequest", 6, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdLoadsTest, TheLoadingSceneCountsAsASceneLoad) {
    AdmobAdsManager* m = Initialised();
    // The loader's own flag is never set here, so only the active scene's name can hold the load
    // back.
    Make("SceneLoader")->AddComponent<SceneLoader>();
    engine->Scenes().Register("Loading", [] {});
    engine->Scenes().loadSeconds = 0;
    engine->Scenes().LoadScene("Loading");
    Frames(2);
    ASSERT_EQ(engine->Scenes().ActiveSceneName(), "Loading");
    m->LoadInterstitial();
    EXPECT_EQ(Logged("ZQ >> Admob:iad:LoadRequest"), 0u);
    EXPECT_EQ(Logged("ZQ >> Admob:iad: Else of Load Interstetial"), 1u);
}

TEST_F(AdLoadsTest, AnOfflineRequestIsDroppedWithoutRetry) {
    AdmobAdsManager* m = Initialised();
    Offline();
    m->LoadInterstitial();
    // Longer than the longest back-off of 64 s, so a retry waiting at any step would have shown
    // up.
    Seconds(70);
    EXPECT_EQ(Logged("ZQ >> Admob:iad:LoadRequest"), 0u);
    EXPECT_EQ(Logged("ZQ >> Admob:rad:LoadRequest"), 0u);
    EXPECT_EQ(m->iAdStatus, AdLoadingStatus::NotLoaded);
}

TEST_F(AdLoadsTest, AShownInterstitialIsInFlushStateUntilItIsReplaced) {
    Initialised();
    LoadedInterstitial();
    manager->ShowInterstitial({});
    // Just past the close but within the second before the ad is destroyed, so a closed ad is
    // still held.
    Seconds(static_cast<float>(kInterstitialSeconds) + 0.2f);
    EXPECT_EQ(manager->iAdStatus, AdLoadingStatus::Closed);
    ASSERT_TRUE(manager->interstitial);  // destroyed 1 s after the close
    // Counted beforehand so that the check below sees only what the second show adds.
    const size_t failedShows = AdEvents("FailedShow:Interstitial:InterstitialPlacement");
    manager->ShowInterstitial({});
    EXPECT_EQ(Logged("ZQ >> Admob iad in flush state"), 1u);
    EXPECT_EQ(AdEvents("FailedShow:Interstitial:InterstitialPlacement"), failedShows + 1);
    EXPECT_FALSE(sdk->IsShowing());
}

TEST_F(AdLoadsTest, ACompletionOfAReplacedLoadIsDiscardedAndItsAdDestroyed) {
    AdmobAdsManager* m = Initialised();
    // The answers are made to cross: the second request is answered after 0.1 s and the first only
    // after 1 s.
    NextLoad(AdFormat::Interstitial, true, "", 1.0);  // the first request's answer comes late
    NextLoad(AdFormat::Interstitial, true, "", 0.1);
    m->LoadInterstitial();
    m->LoadInterstitial();
    ASSERT_TRUE(Until([m] { return m->iAdStatus == AdLoadingStatus::Loaded; }, 1));
    std::shared_ptr<qf::sdk::FullScreenAd> latest = m->interstitial;
    // Runs past the first request's late answer, which must neither replace the ad already held
    // nor change its status.
    Seconds(1.2f);
    EXPECT_EQ(m->interstitial, latest);
    EXPECT_EQ(m->iAdStatus, AdLoadingStatus::Loaded);
    EXPECT_EQ(Logged("ZQ >> Admob:iad:StaleLoadDiscarded"), 1u);
    EXPECT_EQ(Logged("ZQ >> Admob:iad:Loaded"), 1u);
}

TEST_F(AdLoadsTest, ALateFailureOfAReplacedLoadLeavesTheNewAdAlone) {
    AdmobAdsManager* m = Initialised();
    // The late answer is a failure this time. If it were counted, the attempt counter would rise
    // although a good ad is ready.
    NextLoad(AdFormat::Interstitial, false, "NoFill", 1.0);
    NextLoad(AdFormat::Interstitial, true, "", 0.1);
    m->LoadInterstitial();
    m->LoadInterstitial();
    Seconds(1.5f);
    EXPECT_TRUE(m->IsInterstitialAdReady());
    EXPECT_EQ(m->retryiADAttempt, 0);
    EXPECT_EQ(Logged("ZQ >> Admob:iad:NoInventory"), 0u);
}

TEST_F(AdLoadsTest, TheInterstitialStaysOutOfTheBlockedRegion) {
    AdmobAdsManager* m = Initialised();
    Constant::ifUserGeoIsCN = true;
    m->LoadInterstitial();
    Seconds(1);
    EXPECT_EQ(Logged("ZQ >> Admob:iad:LoadRequest"), 0u);
    // The flag is lifted just long enough to get an ad loaded, so the refusal below comes from the
    // show itself and not from a lack of an ad.
    Constant::ifUserGeoIsCN = false;
    LoadedInterstitial();
    Constant::ifUserGeoIsCN = true;
    m->ShowInterstitial({});
    EXPECT_FALSE(sdk->IsShowing());
    EXPECT_EQ(Logged("ZQ >> Admob:iad:ShowCall"), 0u);
}

TEST_F(AdLoadsTest, InitialisationReportsTheAdaptersAndPassesConsentToReadyOnes) {
    Initialised();
    EXPECT_EQ(Design("Admob:Initializing"), 1u);
    EXPECT_EQ(Design("Admob:Initialized"), 1u);
    // One adapter of the two checked below is not ready: it accounts for this event, while the
    // ready one is passed the consent.
    EXPECT_EQ(Design("Admob:Adapters:NotInitialized"), 1u);
    EXPECT_TRUE(PlatformLog::Contains("ZQ >> Adapter: IronSource not ready."));
    EXPECT_TRUE(PlatformLog::Contains("ZQ >> Adapter: com.applovin.mediation.ApplovinAdapter is initialized."));
    EXPECT_EQ(Design("Admob:Consent:AppLovin"), 1u);
}

TEST_F(AdLoadsTest, TheBlockedRegionNeverInitialisesTheSdk) {
    Constant::ifUserGeoIsCN = true;
    Manager();
    Seconds(10);
    EXPECT_FALSE(Constant::isAdmobInitialized);
    EXPECT_EQ(Logged("ChinaGEO No-NewDesignEvent"), 1u);
}

// ---- bad settings ------------------------------------------------------------------------------

TEST_F(AdLoadsTest, ABrokenSettingsFileIsOneErrorAndNoAds) {
    const std::string file = dataDir / "ad_units.json";
    // The first text breaks off in the middle of the object; the second is valid JSON but has a
    // number where a unit id belongs.
    for (const char* text : {"{ \"hasLoadingAd\": true, ", "{\"ADMOB_ANDROID_ID\": {\"APP_OPEN_AD_ID\": 7}}"}) {
        // The stream is a temporary, so the file is written out and closed before the next line
        // reads it.
        std::ofstream(file) << text;
        AdUnitSettingsResult read = LoadAdUnitSettings(file);
        EXPECT_FALSE(read.Ok());
        EXPECT_NE(read.error.find(file), std::string::npos) << read.error;
    }
    // The file still holds the second text from the loop, so the error must name the nested field
    // by its full path.
    EXPECT_NE(LoadAdUnitSettings(file).error.find("ADMOB_ANDROID_ID.APP_OPEN_AD_ID"), std::string::npos);

    auto* m = Make("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
    // Set before any frame has run, so that the manager starts from this file.
    m->UseSettingsFile(dataDir / "missing.json");
    Seconds(10);
    size_t errors = 0;
    for (auto& [level, line] : PlatformLog::Lines()) errors += level == qf::LogLevel::Error;
    // The whole log is counted, so the failed reads above must hand back their error without
    // logging it, and the manager must not repeat its own during the 10 s.
    EXPECT_EQ(errors, 1u);
    EXPECT_TRUE(PlatformLog::Contains("missing.json"));
    EXPECT_FALSE(Constant::isAdmobInitialized);
    m->LoadInterstitial();
    Seconds(1);
    EXPECT_EQ(Logged("LoadRequest"), 0u);
}

TEST_F(AdLoadsTest, AnEmptyUnitIdIsOneErrorNamingTheFieldAndThatUnitStaysOff) {
    const std::string file = dataDir / "ad_units.json";
    std::ofstream(file) << R"({"hasLoadingAd": true, "ADMOB_ANDROID_ID": {"ADMOB_APP_ID": "app",
        "ADMOB_INTERTITIAL_AD_ID": "i", "ADMOB_REWARDED_AD_ID": "", "ADMOB_ONLOADING_INTERTITIAL_ID": "l",
        "APP_OPEN_AD_ID": "a"}})";
    auto* m = Make("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
    m->UseSettingsFile(file);
    // This manager was not made by the fixture's helper, so the fixture's pointer is set by hand
    // before LoadedInterstitial is used.
    manager = m;
    Seconds(10);
    size_t errors = 0;
    for (auto& [level, line] : PlatformLog::Lines())
        if (level == qf::LogLevel::Error) {
            ++errors;
            EXPECT_NE(line.find(file), std::string::npos);
            EXPECT_NE(line.find("ADMOB_ANDROID_ID.ADMOB_REWARDED_AD_ID"), std::string::npos);
        }
    EXPECT_EQ(errors, 1u);
    EXPECT_TRUE(Constant::isAdmobInitialized);
    // Only the rewarded unit stays silent; the on-loading unit makes its request and the
    // interstitial can still be loaded.
    EXPECT_EQ(Logged("ZQ >> Admob:rad:LoadRequest"), 0u);
    EXPECT_EQ(Logged("ZQ >> Admob:onLoadingAd:LoadRequest"), 1u);
    LoadedInterstitial();
}

TEST_F(AdLoadsTest, TheShippedSettingsFileIsGoodAndEveryAndroidUnitIsSet) {
    AdUnitSettingsResult read = LoadAdUnitSettings(qf::testing::SourceDir() / "assets" / "config" / "ad_units.json");
    // Stops here if the read failed, since the settings checked next would mean nothing.
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_TRUE(EmptyUnits(read.settings.ADMOB_ANDROID_ID).empty());
}

}  // namespace
}  // namespace quiverfall

// The analytics facade: the start-up routine and the remote switches, the blocked region, the
// facade's log lines, and events landing in analytics.db.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "game/ads/AdFrequncyManager.h"
#include "game/ads/AdmobGA_Helper.h"
#include "game/ads/Analytics.h"
#include "game/shared/Constant.h"
#include "game/shared/Logger.h"
#include "tests/game/GameTest.h"
#include "tests/sdk/analytics/Sqlite3Cli.h"
#include "tests/support/EngineTest.h"

namespace quiverfall {
namespace {

using qf::PlatformLog;
using qf::sdk::AnalyticsService;
using qf::sdk::AnalyticsSettings;

// Writes a remote configuration into a temporary directory, starts the analytics service on it,
// adds the facade to a game object and steps game time so that the facade's start-up routine can
// read its keys. Results are then read back from static fields such as those of Constant, from the
// platform log and from the events the service recorded. A test that wants its own configuration
// must create the service before the facade, and must let time pass before it looks at remote
// values. The parameterised suites reuse these helpers, while the two plain tests at the error and
// code tables need no engine.
class AnalyticsTest : public testing::GameTest {
protected:
    // The service as the program sets it up, reading `configText` as its remote configuration.
    AnalyticsService& Service(const std::string& configText) {
        std::string file = dir / "remote_config.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the service is given the path.
        std::ofstream(file) << configText;
        AnalyticsSettings settings;
        // The database is written here too, which is where the sqlite3 test looks for
        // analytics.db.
        settings.dataDirectory = dir.Path();
        settings.remoteConfigFile = file;
        return engine->EmplaceService<AnalyticsService>(settings);
    }
    // Builds the JSON by hand, with each value as a string: {"UserGeo", "1"} and no delay give
    // {"readyAfterSeconds": 0.000000, "values": {"UserGeo": "1"}}. Nothing is escaped, so keys and
    // values must not contain quotes or backslashes. The map sorts its keys, so the file's order
    // is not the order in which a test lists them.
    AnalyticsService& ServiceWithValues(const std::map<std::string, std::string>& values, double delay = 0) {
        std::string text = "{\"readyAfterSeconds\": " + std::to_string(delay) + ", \"values\": {";
        for (auto& [key, value] : values) text += "\"" + key + "\": \"" + value + "\",";
        // Drops the comma left after the last pair. With no values the last character is the
        // opening brace of "values", which has to stay.
        if (!values.empty()) text.pop_back();
        return Service(text + "}}");
    }
    // Steps no frames, so the caller decides how much time the start-up routine gets.
    Analytics* Facade() { return Make("Analytics")->AddComponent<Analytics>(); }
    // The facade created, then enough time for its start-up routine to apply the values.
    Analytics* StartedFacade(const std::map<std::string, std::string>& values) {
        AnalyticsService& sdk = ServiceWithValues(values);
        Analytics* facade = Facade();
        Seconds(1);
        // Without this check a configuration that had not arrived could pass for one whose values
        // equal the start values. It is an EXPECT because gtest's ASSERT macros cannot be used in
        // a function that returns a value.
        EXPECT_TRUE(sdk.IsRemoteConfigsReady());
        return facade;
    }
    // Dereferences the result at once, so a service must exist by then, made either by a helper
    // above or by the facade itself.
    AnalyticsService& Sdk() { return *AnalyticsService::Find(); }

    qf::testing::TempDir dir;
};

// One value of app_open_ad and whether app-open ads may show after start-up has read it.
struct FlagCase {
    const char* value;  // nullptr: the service has no such key
    bool appOpenAllowed;
};

class AppOpenSwitchTest : public AnalyticsTest, public ::testing::WithParamInterface<FlagCase> {};

// The match is exact: "True", "true" and "1" all switch the ads off. So does a missing key,
// although the field starts as true, so leaving the key out is not the same as leaving the field
// alone.
TEST_P(AppOpenSwitchTest, OnlyUpperCaseTrueAllowsAppOpenAds) {
    std::map<std::string, std::string> values;
    if (GetParam().value) values["app_open_ad"] = GetParam().value;
    StartedFacade(values);
    EXPECT_EQ(Constant::canShowGARemoteAppOpenAd, GetParam().appOpenAllowed);
    // The KeyNotFound line has to appear when the key was left out and stay away when it was
    // given, whatever its value.
    EXPECT_EQ(PlatformLog::Contains("app_open_ad KeyNotFound"), GetParam().value == nullptr);
}

INSTANTIATE_TEST_SUITE_P(Values, AppOpenSwitchTest,
                         ::testing::Values(FlagCase{"TRUE", true}, FlagCase{"True", false}, FlagCase{"true", false},
                                           FlagCase{"1", false}, FlagCase{nullptr, false}));

// One value of ad_frqncy_delay, the cooldown it must give in seconds, and whether the parsing
// complaint must be logged.
struct CooldownCase {
    const char* value;  // nullptr: the service has no such key
    float cooldown;
    bool parsingIssue;
};

class CooldownTest : public AnalyticsTest, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(CooldownTest, WholeSecondsSetTheCooldownAnythingElseGivesSix) {
    // Six is also the value the field has when nothing is read, so starting from 9 shows that a
    // failed parse really writes 6 and does not just keep what was there.
    AdFrequncyManager::COOLDOWN_DURATION = 9;  // as left by an earlier read
    std::map<std::string, std::string> values;
    if (GetParam().value) values["ad_frqncy_delay"] = GetParam().value;
    StartedFacade(values);
    EXPECT_FLOAT_EQ(AdFrequncyManager::COOLDOWN_DURATION, GetParam().cooldown);
    EXPECT_EQ(PlatformLog::Contains("issue in parsing"), GetParam().parsingIssue);
}

// Only a whole decimal number that fits is taken, with a leading plus allowed: "+3" gives 3. A
// fraction, hex, an exponent, trailing text and a number too large for 32 bits all fall back to 6,
// and so does a missing key, which is logged as a parsing issue as well.
INSTANTIATE_TEST_SUITE_P(Values, CooldownTest,
                         ::testing::Values(CooldownCase{"10", 10, false}, CooldownCase{"10.5", 6, true},
                                           CooldownCase{nullptr, 6, true}, CooldownCase{"0x10", 6, true},
                                           CooldownCase{"1e1", 6, true}, CooldownCase{"10 s", 6, true},
                                           CooldownCase{"99999999999", 6, true}, CooldownCase{"+3", 3, false}));

// A good value leaves two lines: one from the handling of this key, naming the field it set, and
// the general "_Value_" line that other keys write too.
TEST_F(AnalyticsTest, TenSecondDelayIsLoggedWithItsValue) {
    StartedFacade({{"ad_frqncy_delay", "10"}});
    EXPECT_TRUE(PlatformLog::Contains("ad_frqncy_delay COOLDOWN_DURATION 10"));
    EXPECT_TRUE(PlatformLog::Contains("ad_frqncy_delay_Value_ 10"));
}

TEST_F(AnalyticsTest, BlockedRegionSendsItsMarkOnceThenDropsFacadeEvents) {
    Analytics* facade = StartedFacade({{"UserGeo", "1"}});
    EXPECT_TRUE(Constant::ifUserGeoIsCN);
    EXPECT_TRUE(PlatformLog::Contains("This User is from China"));
    EXPECT_EQ(Sdk().Count("design", "UserGeo:CN:Blocked"), 1u);
    // Taken after start-up, so the count already includes the region mark and any growth must come
    // from the calls below.
    size_t before = Sdk().Recorded().size();

    facade->LogDesignEvent("MainMenu:Play");
    facade->LogProgressionEvent(GAProgressionStatus::Start, "Stage1", "Level1");
    facade->LogPowerupEvent(GAProgressionStatus::Start, "FireRing");
    facade->LogResourceEvent(GAResourceFlowType::Source, "coins", 8, "Enemy", "Drop");
    // The helper's events pass through the same block: this is the fifth dropped call, and the log
    // must hold five drop lines, one for each.
    AdmobGA_Helper::GA_Log(AdmobGAEvents::Initializing);
    EXPECT_EQ(Sdk().Recorded().size(), before);
    EXPECT_EQ(PlatformLog::Count("ChinaGEO No-NewDesignEvent"), 5u);
    EXPECT_FALSE(PlatformLog::Contains("Quiverfall: Progression Event Is:"));

    // Ad events are not subject to the block, so this one is recorded even though the region is
    // still marked as blocked.
    facade->LogNewAdEvent(GAAdAction::Request, GAAdType::Interstitial, "admob", "InterstitialPlacement");
    EXPECT_EQ(Sdk().Count("ad", "Request:Interstitial:InterstitialPlacement"), 1u);
    EXPECT_EQ(Sdk().Count("design", "UserGeo:CN:Blocked"), 1u);
}

TEST_F(AnalyticsTest, AnyOtherRegionValueClearsTheBlock) {
    // Set beforehand so that a false afterwards can only come from reading "0", not from the
    // field's start value.
    Constant::ifUserGeoIsCN = true;
    StartedFacade({{"UserGeo", "0"}});
    EXPECT_FALSE(Constant::ifUserGeoIsCN);
    EXPECT_EQ(Sdk().Count("design", "UserGeo:CN:Blocked"), 0u);
}

TEST_F(AnalyticsTest, StartUpReadsItsSixKeysInOrderAndLeavesTheOthers) {
    // The last four keys carry values that differ from the start values checked below (true, true,
    // 0 and 1), so a start-up that read one of them by mistake would show.
    StartedFacade({{"app_open_ad", "TRUE"},
                   {"UserGeo", "0"},
                   {"canShowAdsLowMem", "FALSE"},
                   {"showCPAd", "1"},
                   {"ad_frqncy_delay", "4"},
                   {"noAdCriticalMem", "TRUE"},
                   {"loading_ad", "FALSE"},
                   {"inventory_rv", "0"},
                   {"AI_Diff_Increase", "3"},
                   {"AI_Noise_Hearing", "0.5"}});
    EXPECT_TRUE(Constant::canShowGARemoteAppOpenAd);
    EXPECT_FALSE(Constant::forceShowOnLowMemory);
    EXPECT_TRUE(Constant::showCPAd);
    EXPECT_TRUE(PlatformLog::Contains("showCPAd True"));
    EXPECT_FLOAT_EQ(AdFrequncyManager::COOLDOWN_DURATION, 4);
    EXPECT_TRUE(Constant::noAdCriticalMem);
    // Not read at start-up: still their start values.
    EXPECT_TRUE(Constant::canShowGARemoteLoadingAd);
    EXPECT_TRUE(Constant::inventory_rv);
    EXPECT_EQ(Constant::AIDifficultyIncrease, 0);
    EXPECT_FLOAT_EQ(Constant::AI_Noise_Hearing, 1.0f);

    std::vector<std::string> order;
    // "SetRemoteConfigsValue " is 22 characters long, so the substring is the bare key. The order
    // of these lines is the order in which the keys were read.
    for (auto& [level, line] : PlatformLog::Lines())
        if (line.starts_with("SetRemoteConfigsValue ")) order.push_back(line.substr(22));
    // The file lists the keys sorted, with UserGeo ahead of app_open_ad, so this order can only
    // come from the start-up routine itself.
    EXPECT_EQ(order, (std::vector<std::string>{"app_open_ad", "UserGeo", "canShowAdsLowMem", "showCPAd",
                                               "ad_frqncy_delay", "noAdCriticalMem"}));
    EXPECT_EQ(PlatformLog::Count("IsRemoteConfigsReady true"), 1u);
}

// One key with its value, read by a direct call and not by the start-up routine.
struct KeyCase {
    const char* key;
    const char* value;
    const char* logged;  // a line the read must write
};

class OtherKeysTest : public AnalyticsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(OtherKeysTest, ReadOnRequestTheyWriteTheirLine) {
    ServiceWithValues({{GetParam().key, GetParam().value}});
    Facade();
    // Gives a configuration with no delay time to arrive, since the read below happens at once and
    // does not wait for it.
    Seconds(0.1f);
    Analytics::SetRemoteConfigsValue(GetParam().key);
    EXPECT_TRUE(PlatformLog::Contains(GetParam().logged)) << GetParam().key << "=" << GetParam().value;
    // The general value line is written whatever becomes of the value, so it is expected even for
    // text that fails to parse and for a key that nothing handles.
    EXPECT_TRUE(PlatformLog::Contains(std::string(GetParam().key) + "_Value_ " + GetParam().value));
}

// The switches do not share one spelling: inventory_rv takes "1" and reads "TRUE" as false, the
// reverse of app_open_ad. AI_Diff_Increase must be a whole number, so "2.5" fails, while
// AI_Noise_Hearing takes a fraction but neither a decimal comma nor NaN.
INSTANTIATE_TEST_SUITE_P(Values, OtherKeysTest,
                         ::testing::Values(KeyCase{"inventory_rv", "1", "inventory_rv True"},
                                           KeyCase{"inventory_rv", "TRUE", "inventory_rv False"},
                                           KeyCase{"AI_Diff_Increase", "-3", "AIDifficultyIncrease -3"},
                                           KeyCase{"AI_Diff_Increase", "2.5", "issue in parsing"},
                                           KeyCase{"AI_Noise_Hearing", "0.25", "AI_Noise_Hearing 0.25"},
                                           KeyCase{"AI_Noise_Hearing", "1,5", "issue in parsing"},
                                           KeyCase{"AI_Noise_Hearing", "NaN", "issue in parsing"},
                                           KeyCase{"SomethingElse", "x", "SetRemoteConfigsValue SomethingElse"}));

TEST_F(AnalyticsTest, TuningValuesChangeOnlyWhenTheyParse) {
    ServiceWithValues({{"AI_Diff_Increase", "7"}, {"AI_Noise_Hearing", "2.5"}, {"loading_ad", "TRUE"}});
    Facade();
    Seconds(0.1f);
    Analytics::SetRemoteConfigsValue("AI_Diff_Increase");
    Analytics::SetRemoteConfigsValue("AI_Noise_Hearing");
    // The field starts as true, so it is turned off first; otherwise reading "TRUE" would change
    // nothing that the check could see.
    Constant::canShowGARemoteLoadingAd = false;
    Analytics::SetRemoteConfigsValue("loading_ad");
    EXPECT_EQ(Constant::AIDifficultyIncrease, 7);
    EXPECT_FLOAT_EQ(Constant::AI_Noise_Hearing, 2.5f);
    EXPECT_TRUE(Constant::canShowGARemoteLoadingAd);

    Analytics::SetRemoteConfigsValue("inventory_rv");  // not held: "DefaultValue"
    // The field starts as true, so a missing key switches it off, as it does for app_open_ad.
    EXPECT_FALSE(Constant::inventory_rv);
    EXPECT_TRUE(PlatformLog::Contains("inventory_rv KeyNotFound"));
}

TEST_F(AnalyticsTest, StartUpWaitsInGameTimeAndPollsUntilTheConfigurationArrives) {
    ServiceWithValues({{"app_open_ad", "FALSE"}}, 3);
    Facade();
    // Half a second before the configuration is due, so the flag must still have its start value.
    // The remote value is FALSE to make the later change visible.
    Seconds(2.5f);
    EXPECT_TRUE(Constant::canShowGARemoteAppOpenAd);
    qf::Time::SetTimeScale(0);  // an ad is on screen: the routine stands still
    // The service's three seconds run out during this stretch although the time scale is 0, so the
    // configuration is ready while the routine, which waits in game time, has yet to read it.
    Seconds(5);
    EXPECT_TRUE(Sdk().IsRemoteConfigsReady());
    EXPECT_TRUE(Constant::canShowGARemoteAppOpenAd);
    qf::Time::SetTimeScale(1);
    // Enough game time for the routine to poll again, find the configuration ready and apply it.
    Seconds(1.1f);
    EXPECT_FALSE(Constant::canShowGARemoteAppOpenAd);
}

TEST_F(AnalyticsTest, MalformedRemoteFileKeepsTheStartValuesWithOneError) {
    // The text breaks off after a comma. The two pairs before the break are complete and would
    // both change a field, so the checks below also show that nothing is taken from a file that
    // cannot be parsed as a whole.
    Service(R"({"readyAfterSeconds": 0, "values": {"app_open_ad": "FALSE", "UserGeo": "1",)");
    Facade();
    // Long enough for repeated polling, so the single error counted below also means that the
    // failure is not reported again on later polls.
    Seconds(10);
    EXPECT_TRUE(Constant::canShowGARemoteAppOpenAd);
    EXPECT_FALSE(Constant::ifUserGeoIsCN);
    EXPECT_TRUE(Constant::forceShowOnLowMemory);
    EXPECT_FLOAT_EQ(AdFrequncyManager::COOLDOWN_DURATION, 6);
    size_t errors = 0;
    for (auto& [level, line] : PlatformLog::Lines())
        if (level == qf::LogLevel::Error) {
            ++errors;
            EXPECT_NE(line.find("remote_config.json"), std::string::npos) << line;
        }
    EXPECT_EQ(errors, 1u);
    // The configuration is not reported ready, so the routine does not get as far as reading keys.
    // Had it done so, the missing keys would have switched app-open ads off.
    EXPECT_FALSE(PlatformLog::Contains("IsRemoteConfigsReady true"));
}

TEST_F(AnalyticsTest, ReEnablingRunsTheStartUpAgainButNeverTwiceAtOnce) {
    ServiceWithValues({{"UserGeo", "1"}}, 5);
    Analytics* facade = Facade();
    Seconds(1);
    // One second into a five-second wait, so the first routine is still pending. If the re-enabled
    // facade left it running beside a new one, the ready line and the region mark would each
    // appear twice.
    facade->SetEnabled(false);
    facade->SetEnabled(true);
    Seconds(6);
    EXPECT_EQ(PlatformLog::Count("IsRemoteConfigsReady true"), 1u);
    EXPECT_EQ(Sdk().Count("design", "UserGeo:CN:Blocked"), 1u);
    // This time the earlier routine has finished, so enabling starts a fresh one. The
    // configuration is already there, and one second is enough for the second ready line.
    facade->SetEnabled(false);
    facade->SetEnabled(true);
    Seconds(1);
    EXPECT_EQ(PlatformLog::Count("IsRemoteConfigsReady true"), 2u);
}

TEST_F(AnalyticsTest, UpdateNotificationWritesItsLineOncePerArrival) {
    ServiceWithValues({}, 2);
    Analytics* first = Facade();
    // The first facade goes before the configuration arrives at two seconds. A subscription that
    // outlived it would add a second line beside that of its replacement.
    engine->DestroyImmediate(first->gameObject);
    Facade();
    Seconds(3);
    EXPECT_EQ(PlatformLog::Count("MyOnRemoteConfigsUpdateFunction"), 1u);
}

TEST_F(AnalyticsTest, FacadeLinesNameStatusFlowAndAmount) {
    ServiceWithValues({});
    Analytics* facade = Facade();
    facade->LogProgressionEvent(GAProgressionStatus::Fail, "E", "L");
    facade->LogPowerupEvent(GAProgressionStatus::Start, "FireRing");
    facade->LogResourceEvent(GAResourceFlowType::Sink, "coins", 2.5f, "Shop", "Arrow");
    EXPECT_TRUE(PlatformLog::Contains("Quiverfall: Progression Event Is: Fail:E:L"));
    EXPECT_TRUE(PlatformLog::Contains("Quiverfall: Start:FireRing:Selected"));
    // The log line and the event id differ: the line has a double colon after the flow and
    // includes the amount, while the recorded id is Sink:coins:Shop:Arrow. In the same way a
    // power-up is logged with ":Selected" but recorded as Start:FireRing.
    EXPECT_TRUE(PlatformLog::Contains("Pellucor: Event is: Sink::coins:2.5:Shop:Arrow"));
    EXPECT_EQ(Sdk().Count("progression", "Fail:E:L"), 1u);
    EXPECT_EQ(Sdk().Count("progression", "Start:FireRing"), 1u);
    EXPECT_EQ(Sdk().Count("resource", "Sink:coins:Shop:Arrow"), 1u);
}

TEST_F(AnalyticsTest, SilencedLogStillSendsEvents) {
    ServiceWithValues({});
    Analytics* facade = Facade();
    Logger::canLog = false;
    facade->LogProgressionEvent(GAProgressionStatus::Complete, "Stage1", "Level2");
    // The switch is static and would otherwise outlast this test's own calls, so it is restored
    // before the checks, straight after the one call that must be silent.
    Logger::canLog = true;
    EXPECT_FALSE(PlatformLog::Contains("Progression Event Is"));
    EXPECT_EQ(Sdk().Count("progression", "Complete:Stage1:Level2"), 1u);
}

TEST_F(AnalyticsTest, NewestFacadeIsPublishedAndReadsAbsentOnceDestroyed) {
    ServiceWithValues({});
    Analytics* first = Facade();
    EXPECT_EQ(Analytics::Instance.Get(), first);
    Analytics* second = Facade();
    EXPECT_EQ(Analytics::Instance.Get(), second);
    engine->DestroyImmediate(second->gameObject);
    // The first facade still exists, but the published instance does not fall back to it: once the
    // newest is gone there is none until another is created.
    EXPECT_FALSE(Analytics::Instance);
    AdmobGA_Helper::LogGAEvent("Admob:iAd:ShowFallback");  // lost, quietly
    EXPECT_EQ(Sdk().Count("design", "Admob:iAd:ShowFallback"), 0u);
}

TEST_F(AnalyticsTest, FacadeWithoutAPreparedServiceKeepsEventsInMemory) {
    // No service is set up here, so the facade has to provide one itself; otherwise Sdk() would
    // have nothing to find.
    Analytics* facade = Facade();
    facade->LogDesignEvent("MainMenu:Play");
    Seconds(3);
    EXPECT_EQ(Sdk().Count("design", "MainMenu:Play"), 1u);
    // Reading a missing app_open_ad would have set this to false, so true after three seconds
    // means that no remote key was applied.
    EXPECT_TRUE(Constant::canShowGARemoteAppOpenAd);
}

TEST_F(AnalyticsTest, LevelStartEventReadsBackFromAnalyticsDbWithSqlite3) {
    ServiceWithValues({});
    Facade()->LogDesignEvent("Level:Started:Stage1:Level1");
    Analytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, "admob", "RewardedAd", GAAdError::Offline);
    // The sqlite3 program opens the file from outside while the service is still running, and no
    // frame is stepped in between, so both rows must already be readable when the logging calls
    // return.
    auto out = qf::testing::RunSqlite3(dir / "analytics.db", "SELECT kind, event_id, error FROM events ORDER BY id");
    ASSERT_EQ(out.exitCode, 0);
    // sqlite3 separates columns with a bar by default. The design event has no error, so its row
    // ends in a bare bar, while the ad event ends in its error's name.
    EXPECT_EQ(out.text, "design|Level:Started:Stage1:Level1|\nad|FailedShow:RewardedVideo:RewardedAd|Offline\n");
}

// The whole text must match, including case: "nofill" and "NoFill: no ad" both become Unknown, as
// does empty text. The text "UnableToPrecached" has a final d that the enum name lacks.
TEST(AdErrorTest, LoadErrorTextsMapWholeAndExactly) {
    const std::pair<const char*, GAAdError> cases[] = {{"", GAAdError::Unknown},
                                                       {"Unknown", GAAdError::Unknown},
                                                       {"Offline", GAAdError::Offline},
                                                       {"NoFill", GAAdError::NoFill},
                                                       {"InternalError", GAAdError::InternalError},
                                                       {"InvalidRequest", GAAdError::InvalidRequest},
                                                       {"UnableToPrecached", GAAdError::UnableToPrecache},
                                                       {"nofill", GAAdError::Unknown},
                                                       {"NoFill: no ad", GAAdError::Unknown}};
    for (auto& [text, error] : cases) EXPECT_EQ(Analytics::AdErrorOf(text), error) << text;
}

// The code is a plain int so that the table can also hold numbers outside the enum.
struct CodeCase {
    int code;
    const char* name;  // empty: nothing is sent
};

class GaLogTest : public AnalyticsTest, public ::testing::WithParamInterface<CodeCase> {};

// No time passes after the facade is created, so the record holds only what this one call sends.
TEST_P(GaLogTest, CodeSendsItsDesignEvent) {
    ServiceWithValues({});
    Facade();
    AdmobGA_Helper::GA_Log(static_cast<AdmobGAEvents>(GetParam().code));
    std::string name = GetParam().name;
    if (name.empty()) {
        EXPECT_TRUE(Sdk().Recorded().empty());
    } else {
        // An ASSERT, because the next line indexes the first event and must not run on an empty
        // record.
        ASSERT_EQ(Sdk().Recorded().size(), 1u);
        EXPECT_EQ(Sdk().Recorded()[0].eventId, name);
    }
}

// 56 and -1 lie just outside the valid range on either side. Codes 2 and 54 are both requests but
// belong to different families, iAdOnLoading and OnLoadingAd, which are easy to mix up.
INSTANTIATE_TEST_SUITE_P(
    Codes, GaLogTest,
    ::testing::Values(CodeCase{36, "Admob:Adapters:Initialized"}, CodeCase{56, ""}, CodeCase{-1, ""},
                      CodeCase{0, "Admob:Initializing"}, CodeCase{37, "Admob:Adapters:NotInitialized"},
                      CodeCase{2, "Admob:iAdOnLoading:Request"}, CodeCase{40, "Admob:iAdOnLoading:LoadingPaidEvent"},
                      CodeCase{16, "Admob:iAd:ShowCall"}, CodeCase{29, "Admob:rAd:Reward"},
                      CodeCase{47, "Admob:AppOpenAd:Request"}, CodeCase{54, "Admob:OnLoadingAd:Request"},
                      CodeCase{55, "Admob:OnLoadingAd:Clicked"}));

// Every lifecycle code, its number and its design-event name, row by row as the ad reports list
// them; a code outside 0 to 55 has no name.
TEST(AdmobGAEventsTest, EveryCodeHasItsNumberAndItsName) {
    // Pairs the enum name with its number and its text, so a shifted enum value and a misplaced
    // name are caught separately.
    struct Row {
        AdmobGAEvents code;
        int number;
        const char* name;
    };
    const Row rows[] = {
        {AdmobGAEvents::Initializing, 0, "Admob:Initializing"},
        {AdmobGAEvents::Initialized, 1, "Admob:Initialized"},
        {AdmobGAEvents::LoadOnLoadingInterstitialAd, 2, "Admob:iAdOnLoading:Request"},
        {AdmobGAEvents::OnLoadingInterstitialAdLoaded, 3, "Admob:iAdOnLoading:Loaded"},
        {AdmobGAEvents::ShowOnLoadingInterstitialAd, 4, "Admob:iAdOnLoading:ShowCall"},
        {AdmobGAEvents::OnLoadingInterstitialAdWillDisplay, 5, "Admob:iAdOnLoading:WillDisplay"},
        {AdmobGAEvents::OnLoadingInterstitialAdDisplayed, 6, "Admob:iAdOnLoading:Displayed"},
        {AdmobGAEvents::OnLoadingInterstitialAdNoInventory, 7, "Admob:iAdOnLoading:NoInventory"},
        {AdmobGAEvents::OnLoadingInterstitialAdClicked, 8, "Admob:iAdOnLoading:Clicked"},
        {AdmobGAEvents::OnLoadingInterstitialAdClosed, 9, "Admob:iAdOnLoading:Closed"},
        {AdmobGAEvents::LoadInterstitialAd, 10, "Admob:iAd:Request"},
        {AdmobGAEvents::LoadVideoAd, 11, "Admob:vAd:Request"},
        {AdmobGAEvents::LoadRewardedAd, 12, "Admob:rAd:Request"},
        {AdmobGAEvents::InterstitialAdLoaded, 13, "Admob:iAd:Loaded"},
        {AdmobGAEvents::VideoAdLoaded, 14, "Admob:vAd:Loaded"},
        {AdmobGAEvents::RewardedAdLoaded, 15, "Admob:rAd:Loaded"},
        {AdmobGAEvents::ShowInterstitialAd, 16, "Admob:iAd:ShowCall"},
        {AdmobGAEvents::ShowVideoAd, 17, "Admob:vAd:ShowCall"},
        {AdmobGAEvents::ShowRewardedAd, 18, "Admob:rAd:ShowCall"},
        {AdmobGAEvents::InterstitialAdWillDisplay, 19, "Admob:iAd:WillDisplay"},
        {AdmobGAEvents::VideoAdWillDisplay, 20, "Admob:vAd:WillDisplay"},
        {AdmobGAEvents::RewardedAdWillDisplay, 21, "Admob:rAd:WillDisplay"},
        {AdmobGAEvents::InterstitialAdDisplayed, 22, "Admob:iAd:Displayed"},
        {AdmobGAEvents::VideoAdDisplayed, 23, "Admob:vAd:Displayed"},
        {AdmobGAEvents::RewardedAdDisplayed, 24, "Admob:rAd:Displayed"},
        {AdmobGAEvents::InterstitialAdNoInventory, 25, "Admob:iAd:NoInventory"},
        {AdmobGAEvents::VideoAdNoInventory, 26, "Admob:vAd:NoInventory"},
        {AdmobGAEvents::RewardedAdNoInventory, 27, "Admob:rAd:NoInventory"},
        {AdmobGAEvents::RewardedAdStarted, 28, "Admob:rAd:Started"},
        {AdmobGAEvents::RewardedAdReward, 29, "Admob:rAd:Reward"},
        {AdmobGAEvents::InterstitialAdClicked, 30, "Admob:iAd:Clicked"},
        {AdmobGAEvents::VideoAdClicked, 31, "Admob:vAd:Clicked"},
        {AdmobGAEvents::RewardedAdClicked, 32, "Admob:rAd:Clicked"},
        {AdmobGAEvents::InterstitialAdClosed, 33, "Admob:iAd:Closed"},
        {AdmobGAEvents::VideoAdClosed, 34, "Admob:vAd:Closed"},
        {AdmobGAEvents::RewardedAdClosed, 35, "Admob:rAd:Closed"},
        {AdmobGAEvents::AdaptersInitialized, 36, "Admob:Adapters:Initialized"},
        {AdmobGAEvents::AdaptersNotInitialized, 37, "Admob:Adapters:NotInitialized"},
        {AdmobGAEvents::RewardedAdPaidEvent, 38, "Admob:rAd:PaidEvent"},
        {AdmobGAEvents::InterstitialAdPaidEvent, 39, "Admob:iAd:PaidEvent"},
        {AdmobGAEvents::LoadingInterstitialAdPaidEvent, 40, "Admob:iAdOnLoading:LoadingPaidEvent"},
        {AdmobGAEvents::AppOpenAdLoaded, 41, "Admob:AppOpenAd:Loaded"},
        {AdmobGAEvents::AppOpenAdNoInventory, 42, "Admob:AppOpenAd:NoInventory"},
        {AdmobGAEvents::AppOpenAdClosed, 43, "Admob:AppOpenAd:Closed"},
        {AdmobGAEvents::AppOpenAdDisplayed, 44, "Admob:AppOpenAd:Displayed"},
        {AdmobGAEvents::ShowAppOpenAd, 45, "Admob:AppOpenAd:ShowCall"},
        {AdmobGAEvents::AppOpenAdWillDisplay, 46, "Admob:AppOpenAd:WillDisplay"},
        {AdmobGAEvents::LoadAppOpenAd, 47, "Admob:AppOpenAd:Request"},
        {AdmobGAEvents::OnLoadingAdLoaded, 48, "Admob:OnLoadingAd:Loaded"},
        {AdmobGAEvents::OnLoadingAdNoInventory, 49, "Admob:OnLoadingAd:NoInventory"},
        {AdmobGAEvents::OnLoadingAdClosed, 50, "Admob:OnLoadingAd:Closed"},
        {AdmobGAEvents::OnLoadingAdDisplayed, 51, "Admob:OnLoadingAd:Displayed"},
        {AdmobGAEvents::ShowOnLoadingAd, 52, "Admob:OnLoadingAd:ShowCall"},
        {AdmobGAEvents::OnLoadingAdWillDisplay, 53, "Admob:OnLoadingAd:WillDisplay"},
        {AdmobGAEvents::LoadOnLoadingAd, 54, "Admob:OnLoadingAd:Request"},
        {AdmobGAEvents::OnLoadingAdClicked, 55, "Admob:OnLoadingAd:Clicked"},
    };
    // Codes 0 to 55 make 56 rows, so a row lost from the table stops the test here instead of
    // leaving a code unchecked.
    ASSERT_EQ(std::size(rows), 56u);
    for (const Row& row : rows) {
        EXPECT_EQ(static_cast<int>(row.code), row.number) << row.name;
        EXPECT_EQ(AdmobGA_Helper::EventName(row.code), row.name) << row.number;
    }
    // Codes just past either end give an empty name, which is the case in which GA_Log sends
    // nothing.
    EXPECT_EQ(AdmobGA_Helper::EventName(static_cast<AdmobGAEvents>(56)), "");
    EXPECT_EQ(AdmobGA_Helper::EventName(static_cast<AdmobGAEvents>(-1)), "");
}

}  // namespace
}  // namespace quiverfall

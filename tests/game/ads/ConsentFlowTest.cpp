// The consent flow of the splash screen and the menu's withdrawal: what the consent manager
// delivers, what "CCPA" becomes, when the splash items appear, and the flag each mediation
// network gets.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Ui.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/CCPAHandler.h"
#include "game/ads/MediationConsent.h"
#include "game/ads/UMPConsentManager.h"
#include "game/shared/Constant.h"
#include "sdk/ads/AdsService.h"
#include "sdk/consent/ConsentService.h"
#include "tests/game/GameTest.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::testing {
namespace {

using qf::sdk::ConsentService;
using qf::sdk::ConsentSettings;
using qf::sdk::ConsentStatus;

qf::PreferenceStore& Prefs() {
    return qf::PreferenceStore::Instance();
}

class ConsentFlowTest : public GameTest {
protected:
    // The SDK with scripted answers; its state in this test's data folder.
    ConsentService& Sdk(ConsentSettings settings = {}) {
        // Overrides whatever the caller set, so a test that answers a form by hand cannot use this
        // helper and emplaces the service itself.
        settings.scriptAnswers = true;
        return engine->EmplaceService<ConsentService>(settings, dataDir.Path());
    }
    void StoredStatus(const char* status) {
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before a service is created.
        std::ofstream(dataDir / ConsentService::StateFileName) << "{\"status\": \"" << status << "\"}";
    }
    // Reuses the living instance, so a test that calls this after Splash() talks to the manager
    // the splash uses. After a process reset it makes a new one.
    UMPConsentManager& Manager() {
        if (UMPConsentManager* m = UMPConsentManager::Instance.Get()) return *m;
        return *Make("UMPConsentManager")->AddComponent<UMPConsentManager>();
    }
    // The splash's consent step with two hidden items; returns the first item.
    qf::GameObject* Splash() {
        Manager();
        auto* handler = Make("CCPAHandler")->AddComponent<CCPAHandler>();
        for (const char* name : {"Logo", "Bar"}) {
            qf::GameObject* item = Make(name);
            // Hidden at the start, so ActiveSelf() turning true marks the moment of the reveal.
            item->SetActive(false);
            handler->splashItems.push_back(item);
        }
        UMPConsentManager::AddConsentCallback([this](int v) { delivered.push_back(v); });
        return handler->splashItems.front().Get();
    }
    // Real seconds until the object shows, or -1 within `limit`.
    float ShowsAfter(qf::GameObject* item, float limit = 8) {
        const double start = engine->GetTime().unscaledTime;
        // A timeout gives -1, which no expected reveal time comes near. Several tests ignore the
        // result and call this just to run the flow to its end.
        if (!engine->StepUntil([&] { return item->ActiveSelf(); }, limit)) return -1;
        return static_cast<float>(engine->GetTime().unscaledTime - start);
    }
    // An ad manager whose SDK reports these adapters ready after 0.1 s.
    AdmobAdsManager& Ads(std::vector<std::string> adapters) {
        qf::sdk::AdSettings settings;
        settings.initializeSeconds = 0.1;
        // Drops the default adapters, so the flags sent can come from the named ones alone.
        settings.adapters.clear();
        for (auto& name : adapters) settings.adapters.push_back({name, name, true});
        engine->EmplaceService<qf::sdk::AdsService>(settings);
        auto* ads = Make("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
        ads->ApplySettings({});
        return *ads;
    }
    // One entry per flag sent, oldest first, each followed by a space: an entry for AppLovin with
    // no key and the value false reads "AppLovin=0 ". Expected strings therefore end in a space
    // too.
    static std::string Flags(const ConsentService& sdk) {
        std::string out;
        for (const auto& c : sdk.NetworkConsents())
            out += c.network + (c.key.empty() ? "" : "." + c.key) + "=" + (c.value ? "1" : "0") + " ";
        return out;
    }
    // Outlives the engine, so a test that runs several launches has to clear it between them.
    std::vector<int> delivered;
};

// Runs each row as a launch of its own and checks that every ending, good or bad, reveals the
// items and stores the flag, while the ad networks hear the real outcome.
TEST_F(ConsentFlowTest, TheStartUpFlowEndsInAValueTheStoredFlagAndTheReveal) {
    struct Case {
        const char* name;
        // A stored 0 counts as not done: the row that uses it still expects one update.
        int storedCCPA;  // -1: absent
        ConsentSettings settings;
        // Empty when the request is skipped, 3 when consent is obtained or not required, 2 when
        // refused, 0 when the flow fails.
        std::vector<int> delivered;
        float revealAfter;   // about, in real seconds
        bool canRequestAds;  // and the flag the network gets
    };
    // Fixes the delays so that the reveal times below can be worked out; each row then changes
    // just what it is about.
    auto with = [](auto change) {
        ConsentSettings s;
        s.latencySeconds = 0.4;
        s.answerSeconds = 1.5;
        change(s);
        return s;
    };
    // A launch that skips the request reveals at about 1.1 s, and each wait on the service adds to
    // that. One update of 0.4 s gives 1.5; a form load that fails after another 0.4 s gives 1.9; a
    // form answered after a further 1.5 s gives 3.4, and the rows with 3.5 lie within the
    // tolerance of 0.1.
    const Case cases[] = {
        {"flow done on an earlier launch", 1, with([](ConsentSettings&) {}), {}, 1.1f, true},
        {"obtained",
         -1,
         with([](ConsentSettings& s) { s.answers = {"accept"}; }),
         {3},
         1 + 0.4f + 0.4f + 1.5f + 0.1f,
         true},
        {"required and refused", -1, with([](ConsentSettings& s) { s.answers = {"refuse"}; }), {2}, 3.5f, false},
        {"not required", -1, with([](ConsentSettings& s) { s.consentRequired = false; }), {3}, 1.5f, true},
        {"offline", -1, with([](ConsentSettings& s) { s.offline = true; }), {0}, 1.5f, false},
        {"the form fails to load",
         0,
         with([](ConsentSettings& s) { s.formLoadError = "Form unavailable"; }),
         {0},
         1.9f,
         false},
        {"no form", -1, with([](ConsentSettings& s) { s.formAvailable = false; }), {0}, 1.5f, false},
        {"the form fails to show", -1, with([](ConsentSettings& s) { s.answers = {"error"}; }), {0}, 3.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        ResetProcessState();
        delivered.clear();
        engine = std::make_unique<qf::Engine>();
        // The folder is shared by all rows, so the previous row's answer would otherwise decide
        // this one.
        std::filesystem::remove(dataDir.Path() / ConsentService::StateFileName);
        Prefs().DeleteAll();
        if (c.storedCCPA >= 0) Prefs().SetInt("CCPA", c.storedCCPA);
        // The flag alone does not skip the request: with an unreadable status the service is asked
        // again, as a later test shows.
        if (c.storedCCPA == 1) StoredStatus("Obtained");
        ConsentService& sdk = Sdk(c.settings);
        // The adapters are ready after 0.1 s, before any answer, so a network may first get 0 and
        // later the outcome. That is why the last entry sent is the one compared.
        Ads({"com.applovin.mediation.ApplovinAdapter"});
        qf::GameObject* first = Splash();
        const float shown = ShowsAfter(first);
        EXPECT_NEAR(shown, c.revealAfter, 0.1f);
        Seconds(0.2f);
        EXPECT_EQ(delivered, c.delivered);
        // Holds even for the offline and failed rows. A service that never answers is the
        // exception, tested further down.
        EXPECT_EQ(Prefs().GetInt("CCPA"), 1);
        EXPECT_EQ(sdk.UpdateCount(), c.storedCCPA == 1 ? 0 : 1);
        EXPECT_EQ(MediationConsent::ConsentFlag(), c.canRequestAds);
        const std::vector<qf::sdk::NetworkConsent> sent = sdk.NetworkConsents();
        // Stops here when nothing was sent, as back() on an empty vector is undefined.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().network, "AppLovin");
        EXPECT_EQ(sent.back().value, c.canRequestAds) << Flags(sdk);
        EXPECT_TRUE(engine->Find("Bar")->ActiveSelf());
        EXPECT_TRUE(CCPAHandler::ConsentStepDone());
    }
}

TEST_F(ConsentFlowTest, TheRequestAsksForTheEuropeanAreaWithTheTestDevicesAndNoUnderAgeTag) {
    ConsentService& sdk = Sdk();
    UMPConsentManager& manager = Manager();
    manager.testDeviceHashedIds = {"0123456789abcdef0123456789abcdef"};
    manager.GetConsent();
    // No frame runs in between: the request has to leave within GetConsent(), with the device ids
    // set before the call.
    const qf::sdk::ConsentRequestParameters sent = sdk.LastParameters();
    EXPECT_FALSE(sent.tagForUnderAgeOfConsent);
    EXPECT_EQ(sent.consentDebugSettings.debugGeography, qf::sdk::DebugGeography::EEA);
    EXPECT_EQ(sent.consentDebugSettings.testDeviceHashedIds, manager.testDeviceHashedIds);
    EXPECT_TRUE(qf::PlatformLog::Contains("ZQ >> GetConsent"));
}

// Being offline counts as an answer: the flag is stored, and the second launch sends no update
// although its service would reply.
TEST_F(ConsentFlowTest, AfterAnOfflineFirstLaunchTheNextLaunchDoesNotAsk) {
    ConsentSettings offline;
    offline.offline = true;
    Sdk(offline);
    ShowsAfter(Splash());
    ASSERT_EQ(Prefs().GetInt("CCPA"), 1);
    engine.reset();
    ResetProcessState();
    engine = std::make_unique<qf::Engine>();
    ConsentService& second = Sdk();
    ShowsAfter(Splash());
    EXPECT_EQ(second.UpdateCount(), 0);
}

TEST_F(ConsentFlowTest, ADamagedStateIsAskedForAgainThoughAnEarlierLaunchAnswered) {
    Prefs().SetInt("CCPA", 1);  // an earlier launch went through the consent step
    // JSON cut off in the middle, as after an interrupted write.
    std::ofstream(dataDir / ConsentService::StateFileName) << "{\"status\": \"Obt";
    ConsentSettings settings;
    // Used in order: the first answers the consent form, the second the privacy form that the
    // withdrawal opens.
    settings.answers = {"accept", "withdraw"};
    ConsentService& sdk = Sdk(settings);
    Ads({"com.applovin.mediation.ApplovinAdapter"});
    ShowsAfter(Splash());
    Seconds(0.2f);
    EXPECT_EQ(sdk.UpdateCount(), 1);
    EXPECT_EQ(delivered, std::vector<int>{3});
    EXPECT_EQ(sdk.GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(MediationConsent::ConsentFlag());
    ASSERT_FALSE(sdk.NetworkConsents().empty());
    EXPECT_TRUE(sdk.NetworkConsents().back().value) << Flags(sdk);
    // And the menu's withdrawal has a consent to revoke.
    std::vector<int> withdrawn;
    Manager().WihtdrawConsent([&](int v) { withdrawn.push_back(v); });
    Seconds(3);
    EXPECT_EQ(withdrawn, std::vector<int>{2});
    EXPECT_FALSE(qf::PlatformLog::Contains("no need to revoke"));
}

TEST_F(ConsentFlowTest, AConsentServiceThatNeverAnswersHoldsTheSplashAFewSecondsAndIsAskedAgainNextLaunch) {
    ConsentSettings silent;
    // Far beyond the 20 s limit below, so a reveal can come just from the handler's own time
    // limit.
    silent.latencySeconds = 600;
    ConsentService& first = Sdk(silent);
    const float shown = ShowsAfter(Splash(), 20);
    // Also catches the -1 of a splash that never showed its items.
    EXPECT_GT(shown, 1);
    EXPECT_LT(shown, 8) << "the consent step is bounded";
    Seconds(0.2f);
    EXPECT_TRUE(CCPAHandler::ConsentStepDone());
    EXPECT_EQ(first.UpdateCount(), 1);
    EXPECT_EQ(qf::PlatformLog::Count("the consent service did not answer"), 1u);
    EXPECT_NE(Prefs().GetInt("CCPA"), 1) << "nothing was answered: not remembered";

    engine.reset();
    ResetProcessState();
    engine = std::make_unique<qf::Engine>();
    ConsentSettings answering;
    answering.answers = {"accept"};
    ConsentService& second = Sdk(answering);
    ShowsAfter(Splash());
    EXPECT_EQ(second.UpdateCount(), 1) << "asked again";
    EXPECT_EQ(second.GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(Prefs().GetInt("CCPA"), 1);
}

// The time limit covers a silent service, not a form the player is reading: 30 s is well past the
// 8 s bound of the test above, and the items must still be hidden.
TEST_F(ConsentFlowTest, AConsentFormOnScreenIsWaitedForHoweverLong) {
    ConsentSettings settings;
    settings.scriptAnswers = false;  // a player who takes their time
    ConsentService& sdk = engine->EmplaceService<ConsentService>(settings, dataDir.Path());
    qf::GameObject* first = Splash();
    ASSERT_TRUE(engine->StepUntil([&] { return sdk.ShowingForm() == "consent"; }, 5));
    Seconds(30);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(CCPAHandler::ConsentStepDone());
    sdk.Answer("accept");
    EXPECT_GE(ShowsAfter(first, 2), 0);
    EXPECT_EQ(Prefs().GetInt("CCPA"), 1);
}

TEST_F(ConsentFlowTest, ACCPAOfAnotherTypeReadsAsAbsent) {
    // The value is 1 but stored as a float, so an integer read does not see it; the flow runs and
    // leaves an integer 1 in its place.
    Prefs().SetFloat("CCPA", 1);
    ConsentSettings settings;
    settings.consentRequired = false;
    ConsentService& sdk = Sdk(settings);
    ShowsAfter(Splash());
    EXPECT_EQ(sdk.UpdateCount(), 1);
    EXPECT_EQ(Prefs().GetInt("CCPA"), 1);
}

TEST_F(ConsentFlowTest, AWithdrawalEndsInTheStatusTheUserLeavesOrInNothingWhenTheFormFails) {
    struct Case {
        const char* answer;
        std::vector<int> got;  // what the menu's callback receives
    };
    for (const Case& c : {Case{"withdraw", {2}}, Case{"keep", {3}}, Case{"error", {}}}) {
        const char* answer = c.answer;
        SCOPED_TRACE(answer);
        engine.reset();
        ResetProcessState();
        engine = std::make_unique<qf::Engine>();
        StoredStatus("Obtained");
        ConsentSettings settings;
        settings.answers = {answer};
        ConsentService& sdk = Sdk(settings);
        UMPConsentManager& manager = Manager();
        Frames(1);
        std::vector<int> got;
        manager.WihtdrawConsent([&](int v) { got.push_back(v); });
        // Long enough for the form to open, too short for the scripted answer, so the form is
        // still on screen.
        Seconds(0.5f);
        EXPECT_EQ(sdk.ShowingForm(), "privacy");
        Seconds(2);
        EXPECT_EQ(got, c.got);  // a form that fails delivers nothing
        // A delivered result removes the menu's listener; a failed form leaves it registered.
        EXPECT_EQ(UMPConsentManager::consentUpdatedCallback.ListenerCount(), c.got.empty() ? 1u : 0u);
        EXPECT_TRUE(qf::PlatformLog::Contains("ZQ >> WihtdrawConsent, status : Obtained"));
        EXPECT_TRUE(qf::PlatformLog::Contains(c.got.empty() ? "ZQ >> OnPrivacyFormDismissed errorCode : 4"
                                                            : "ZQ >> OnPrivacyFormDismissed"));
    }
}

TEST_F(ConsentFlowTest, AWithdrawalWithoutConsentAnswersAtOnceWithThePendingValue) {
    Sdk();
    UMPConsentManager& manager = Manager();
    std::vector<int> got;
    manager.WihtdrawConsent([&](int v) { got.push_back(v); });
    // Checked without stepping a frame: the callback runs inside the call itself.
    EXPECT_EQ(got, std::vector<int>{-1});
    EXPECT_TRUE(qf::PlatformLog::Contains("ZQ >> consent not provided, no need to revoke."));
    manager.WihtdrawConsent(nullptr);  // no callback: nothing to call
}

// With no latency, both results arrive together. Each listener must get exactly one 3, so neither
// result may replace the other or reach both lists.
TEST_F(ConsentFlowTest, AStartUpAndAWithdrawalResultInOneFrameAreBothDelivered) {
    StoredStatus("Obtained");
    ConsentSettings settings;
    settings.latencySeconds = 0;
    settings.scriptAnswers = false;
    ConsentService& sdk = engine->EmplaceService<ConsentService>(settings, dataDir.Path());
    UMPConsentManager& manager = Manager();
    UMPConsentManager::AddConsentCallback([this](int v) { delivered.push_back(v); });
    std::vector<int> withdrawn;
    manager.WihtdrawConsent([&](int v) { withdrawn.push_back(v); });
    ASSERT_TRUE(engine->StepUntil([&] { return sdk.ShowingForm() == "privacy"; }, 1));
    sdk.Answer("keep");  // the dismissal and the update complete in the same later frame
    manager.GetConsent();
    Frames(2);
    EXPECT_EQ(delivered, std::vector<int>{3});
    EXPECT_EQ(withdrawn, std::vector<int>{3});
}

// Traces one network: 0 while the form is unanswered, 1 after the acceptance, 0 after the
// withdrawal, hence three sends. The second adapter is logged by class name but gets no flag.
TEST_F(ConsentFlowTest, EachNetworkGetsTheRealOutcomeAndHearsItAgainWhenItChanges) {
    ConsentSettings settings;
    settings.answers = {"accept", "withdraw"};
    ConsentService& sdk = Sdk(settings);
    Ads({"com.applovin.mediation.ApplovinAdapter", "GoogleMobileAds.Mediation.AdMob"});
    qf::GameObject* first = Splash();
    Seconds(0.3f);  // the adapters are ready long before the user answers
    EXPECT_EQ(Flags(sdk), "AppLovin=0 ");
    ShowsAfter(first);
    Seconds(0.2f);
    EXPECT_EQ(Flags(sdk), "AppLovin=0 AppLovin=1 ");
    Manager().WihtdrawConsent([](int) {});
    Seconds(3);
    EXPECT_EQ(Flags(sdk), "AppLovin=0 AppLovin=1 AppLovin=0 ");
    EXPECT_EQ(qf::PlatformLog::Count("ZQ >> Applovin consent is send"), 3u);
    EXPECT_TRUE(qf::PlatformLog::Contains("ZQ >> Admob Class Name GoogleMobileAds.Mediation.AdMob"));
}

TEST_F(ConsentFlowTest, TheFirstMatchingNetworkAloneGetsConsent) {
    struct Case {
        const char* className;
        const char* flags;
    };
    // The first two names each contain two networks, and the earlier match wins: the first row
    // sends its two keys and nothing to AppLovin, the second sends AppLovin's flag and none to
    // IronSource.
    const Case cases[] = {
        {"com.corvana.applovin.Bridge", "Corvana.gdpr.consent=1 Corvana.privacy.consent=1 "},
        {"com.applovin.ironsource.Bridge", "AppLovin=1 "},
        {"com.ironsource.adapters.IronSourceAdapter", "IronSource=1 "},
        {"com.Corvana.Ads", ""},  // case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        engine.reset();
        engine = std::make_unique<qf::Engine>();
        ConsentSettings settings;
        settings.consentRequired = false;
        ConsentService& sdk = Sdk(settings);
        // Settles consent before the adapters exist, so the first flag sent is already 1 and no
        // earlier 0 appears in the strings.
        sdk.Update({}, [](std::optional<qf::sdk::FormError>) {});
        Seconds(0.5f);
        Ads({c.className});
        Seconds(0.3f);
        EXPECT_EQ(Flags(sdk), c.flags);
    }
}

}  // namespace
}  // namespace quiverfall::testing

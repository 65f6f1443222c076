// The ad SDK stand-in: initialisation, loads landing in the frame their latency ends, offline
// loads, shows on the overlay with their notifications, and the app's state from focus.
#include <gtest/gtest.h>

#include "engine/platform/AppEvents.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Ui.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdsService.h"
#include "tests/support/EngineTest.h"

namespace qf::sdk {
namespace {

// Every test runs against a service that takes half a second to initialise, has one ready and one
// unready adapter, and shows a rewarded ad for three seconds. The tests' waits are chosen around
// these numbers.
class AdsServiceTest : public qf::testing::EngineTest {
protected:
    AdsServiceTest() {
        // Both are static state shared by the whole process, so they are put back before the
        // service is built. The destructor clears the overrides again, because one test takes the
        // device offline.
        AppEvents::ResetToDefaults();
        DeviceInfo::ClearOverrides();
        AdSettings s;
        s.initializeSeconds = 0.5;
        s.adapters = {{"com.applovin.mediation.ApplovinAdapter", "AppLovin", true},
                      {"com.ironsource.X", "IronSource", false}};
        s.Of(AdFormat::Rewarded).showSeconds = 3;
        ads = &engine->EmplaceService<AdsService>(s);
    }
    ~AdsServiceTest() override { DeviceInfo::ClearOverrides(); }

    // Loads one ad of the format (scripted to fill after `latency`) and steps until it arrives.
    std::shared_ptr<FullScreenAd> Loaded(AdFormat format, double latency = 0.2) {
        ads->ScriptLoad(format, {true, "", latency});
        std::shared_ptr<FullScreenAd> got;
        ads->Load(format, "unit", [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdFailure>) {
            // The ad is captured by value because the callback's parameter is gone by the time the
            // executor runs this in an update. If nothing arrives within the limit, the helper
            // returns null.
            ads->Executor().ExecuteInUpdate([&got, ad] { got = ad; });
        });
        engine->StepUntil([&] { return got != nullptr; }, 5);
        return got;
    }

    AdsService* ads = nullptr;
};

TEST_F(AdsServiceTest, InitialisationReportsTheAdaptersAfterItsDelay) {
    std::vector<AdapterStatus> statuses;
    bool done = false;
    ads->Initialize([&](const std::vector<AdapterStatus>& s) {
        statuses = s;
        done = true;
    });
    // The two waits bracket the 0.5 s delay: at 0.45 s nothing has been reported, at 0.55 s it
    // has.
    Seconds(0.45f);
    EXPECT_FALSE(done);
    Seconds(0.1f);
    ASSERT_TRUE(done);
    EXPECT_TRUE(ads->IsInitialized());
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0].state, AdapterState::Ready);
    EXPECT_EQ(statuses[1].state, AdapterState::NotReady);
    EXPECT_EQ(statuses[1].description, "IronSource");
}

TEST_F(AdsServiceTest, ACompletionLandsInTheFirstFrameWhoseClockReachesItsLatency) {
    ads->ScriptLoad(AdFormat::Interstitial, {true, "", 0.1});
    uint64_t landed = 0;
    ads->Load(AdFormat::Interstitial, "unit-a", [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdFailure> error) {
        EXPECT_TRUE(ad);
        EXPECT_FALSE(error);
        // The frame is noted inside the executor's update, so this measures when game code would
        // see the ad. Zero means it never landed.
        ads->Executor().ExecuteInUpdate([&] { landed = engine->GetTime().frameCount; });
    });
    Frames(10);
    // 0.1 s at 60 frames a second: the clock reaches it in frame 6 (6/60 = 0.1).
    EXPECT_EQ(landed, 6u);
}

TEST_F(AdsServiceTest, CompletionsRunInTheOrderTheirLatenciesEnd) {
    std::vector<std::string> order;
    // The loads start in the order slow, fast, middle, so the expected order can come only from
    // the latencies 0.1, 0.3 and 0.5. All three are pending at once, each with the script set just
    // before it.
    for (auto [name, latency] : {std::pair{"slow", 0.5}, {"fast", 0.1}, {"middle", 0.3}}) {
        ads->ScriptLoad(AdFormat::Rewarded, {true, "", latency});
        // The completion runs long after this pass of the loop has ended, so the lambda needs its
        // own copy of the name.
        std::string n = name;
        ads->Load(AdFormat::Rewarded, n, [&, n](std::shared_ptr<FullScreenAd>, std::optional<AdFailure>) {
            ads->Executor().ExecuteInUpdate([&order, n] { order.push_back(n); });
        });
    }
    Seconds(1);
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "middle", "slow"}));
}

TEST_F(AdsServiceTest, AnUnfilledLoadCarriesItsErrorTextAndOfflineLoadsSayOffline) {
    std::vector<std::string> errors;
    auto load = [&] {
        ads->Load(AdFormat::Interstitial, "u", [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdFailure> error) {
            EXPECT_FALSE(ad);
            // The message is copied out here because the error belongs to the callback, while the
            // list is filled later from the executor.
            std::string text = error ? error->message : "";
            ads->Executor().ExecuteInUpdate([&errors, text] { errors.push_back(text); });
        });
    };
    ads->ScriptLoad(AdFormat::Interstitial, {false, "NoFill", 0.1});
    load();
    Seconds(0.5f);
    DeviceOverrides offline;
    offline.internetReachability = NetworkReachability::NotReachable;
    DeviceInfo::SetOverrides(offline);
    // This load is scripted to succeed, yet the result is the offline error: the device's
    // reachability wins over the script.
    ads->ScriptLoad(AdFormat::Interstitial, {true, "", 0.1});
    load();
    Seconds(0.5f);
    EXPECT_EQ(errors, (std::vector<std::string>{"NoFill", "Offline"}));
}

TEST_F(AdsServiceTest, AWatchedRewardedAdRewardsBeforeItCloses) {
    auto ad = Loaded(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->CanShowAd());
    std::vector<std::string> seen;
    ad->OnAdFullScreenContentOpened.AddListener([&] { seen.push_back("opened"); });
    ad->OnAdImpressionRecorded.AddListener([&] { seen.push_back("impression"); });
    ad->OnAdPaid.AddListener([&](AdValue) { seen.push_back("paid"); });
    ad->OnAdFullScreenContentClosed.AddListener([&] { seen.push_back("closed"); });
    ad->Show([&] { seen.push_back("reward"); });
    // An ad can be shown once. It stops being showable as soon as Show is called, not when it
    // closes, and the overlay is already in the scene at that point.
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_TRUE(engine->Find(AdOverlay::kRoot));
    // The ad runs for 3 s. At 2.9 s it has opened, counted its impression and reported its value;
    // at 3.1 s the reward has come, followed by the close. Code that acts on the close can
    // therefore rely on knowing whether a reward was given.
    Seconds(2.9f);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid"}));
    Seconds(0.2f);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid", "reward", "closed"}));
    // The closed notification comes before the clean-up is checked: one further frame is stepped
    // before the service must be idle and the overlay gone.
    Frames(1);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_FALSE(engine->Find(AdOverlay::kRoot));
}

TEST_F(AdsServiceTest, ClosingEarlyByTheCloseButtonGivesNoReward) {
    auto ad = Loaded(AdFormat::Rewarded);
    bool rewarded = false, closed = false;
    ad->OnAdFullScreenContentClosed.AddListener([&] { closed = true; });
    ad->Show([&] { rewarded = true; });
    Seconds(1);
    GameObject* close = engine->Find(AdOverlay::kClose);
    ASSERT_TRUE(close);
    close->GetComponent<Button>()->Click();
    // No frame is stepped after the click, so the close must be notified from within it.
    EXPECT_TRUE(closed);
    // With the first second this makes 4 s, past the 3 s at which a fully watched ad would pay
    // out, so a late reward would be caught too.
    Seconds(3);
    EXPECT_FALSE(rewarded);
}

TEST_F(AdsServiceTest, ScriptedEarlyCloseAndFailureToOpen) {
    auto ad = Loaded(AdFormat::Interstitial);
    ads->ScriptShow({ShowOutcome::Kind::CloseEarly, 1.0});
    double closedAt = -1;
    ad->OnAdFullScreenContentClosed.AddListener([&] { closedAt = engine->GetTime().unscaledTime; });
    double start = engine->GetTime().unscaledTime;
    ad->Show();
    Seconds(2);
    // The tolerance is a little over one frame at 60 frames a second (about 0.017 s), since the
    // close can only land on a frame.
    EXPECT_NEAR(closedAt - start, 1.0, 0.02);

    // A fresh load is needed because the first ad has been used up. A show that fails to open
    // reports only the failure, never the opening, and leaves the service free for the next ad.
    auto second = Loaded(AdFormat::Interstitial);
    ads->ScriptShow({ShowOutcome::Kind::FailToOpen});
    std::string failure;
    bool opened = false;
    second->OnAdFullScreenContentOpened.AddListener([&] { opened = true; });
    second->OnAdFullScreenContentFailed.AddListener([&](AdFailure f) { failure = f.message; });
    second->Show();
    Frames(2);
    EXPECT_EQ(failure, "InternalError");
    EXPECT_FALSE(opened);
    EXPECT_FALSE(ads->IsShowing());
}

TEST_F(AdsServiceTest, TheCardIsTappableByNameAndReportsAClick) {
    auto ad = Loaded(AdFormat::AppOpen);
    int clicks = 0;
    ad->OnAdClicked.AddListener([&] { ++clicks; });
    ad->Show();
    Frames(2);
    // The tap goes through the input system and finds the card by its object name, so renaming the
    // card breaks scripts that tap it. The frames that follow let the script play out.
    Input::Get().PlayScript(ParseInputScript("0 tap \"AdCard\"\n").script);
    Frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(AdsServiceTest, TheAppStateFollowsWindowFocus) {
    std::vector<AppState> states;
    ads->AppStateChanged().AddListener([&](AppState s) { states.push_back(s); });
    // The listeners run inside the notification, with no frame stepped: losing focus gives
    // Background, regaining it Foreground.
    AppEvents::NotifyFocus(false);
    AppEvents::NotifyFocus(true);
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}

// A disabled service drops both callbacks, without even a failure, so a caller must not wait for
// an answer from it.
TEST_F(AdsServiceTest, ADisabledServiceNeverInitialisesNorServes) {
    AdsService disabled(AdsService::Disabled());
    bool any = false;
    disabled.Initialize([&](const std::vector<AdapterStatus>&) { any = true; });
    disabled.Load(AdFormat::Rewarded, "u",
                  [&](std::shared_ptr<FullScreenAd>, std::optional<AdFailure>) { any = true; });
    Seconds(3);
    EXPECT_FALSE(any);
}

}  // namespace
}  // namespace qf::sdk

// The ad manager on the ad SDK stand-in, headless: an analytics facade in memory, the SDK with
// short fixed latencies (outcomes scripted by each test), and helpers that read what the ads
// reported and when.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Button.h"
#include "game/ads/AdFrequncyManager.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/Analytics.h"
#include "game/device/RenderSettingsManager.h"
#include "game/screens/SceneLoader.h"
#include "game/shared/Constant.h"
#include "game/shared/Logger.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdsService.h"
#include "sdk/analytics/AnalyticsService.h"
#include "tests/game/GameTest.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::testing {

using qf::PlatformLog;
using qf::sdk::AdFormat;
using qf::sdk::LoadOutcome;
using qf::sdk::ShowOutcome;

// Seconds an ad of each kind takes to load and to be watched in these tests.
constexpr double kLatency = 0.2;
constexpr double kInterstitialSeconds = 2, kRewardedSeconds = 3, kAppOpenSeconds = 1;

class AdTest : public GameTest {
protected:
    void SetUp() override {
        qf::DeviceInfo::ClearOverrides();
        qf::AppEvents::ResetToDefaults();
        qf::Time::SetTimeScale(1);
        qf::sdk::AnalyticsSettings analyticsSettings;
        if (!remoteConfigText.empty()) {
            analyticsSettings.remoteConfigFile = dataDir / "remote_config.json";
            std::ofstream(analyticsSettings.remoteConfigFile) << remoteConfigText;
        }
        analytics = &engine->EmplaceService<qf::sdk::AnalyticsService>(analyticsSettings);
        Make("Analytics")->AddComponent<Analytics>();
        sdk = &engine->EmplaceService<qf::sdk::AdsService>(SdkSettings());
    }
    // Short fixed latencies and watch lengths; every load fills unless a test scripts otherwise.
    virtual qf::sdk::AdSettings SdkSettings() {
        qf::sdk::AdSettings s;
        s.initializeSeconds = 0.1;
        s.adapters = {{"com.applovin.mediation.ApplovinAdapter", "AppLovin", true},
                      {"com.ironsource.adapters.IronSourceAdapter", "IronSource", false}};
        for (auto& f : s.formats) f.minLatencySeconds = f.maxLatencySeconds = kLatency;
        s.Of(AdFormat::Interstitial).showSeconds = kInterstitialSeconds;
        s.Of(AdFormat::Rewarded).showSeconds = kRewardedSeconds;
        s.Of(AdFormat::AppOpen).showSeconds = kAppOpenSeconds;
        return s;
    }
    void TearDown() override {
        EngineTest::TearDown();
        qf::DeviceInfo::ClearOverrides();
        qf::AppEvents::ResetToDefaults();
    }

    static AdUnitSettings Units(bool hasLoadingAd = true) {
        AdUnitSettings u;
        u.hasLoadingAd = hasLoadingAd;
        u.ADMOB_ANDROID_ID = {"app", "unit/interstitial", "unit/rewarded", "unit/on-loading", "unit/app-open"};
        return u;
    }
    // The ad manager, first run done (its object kept across scenes).
    AdmobAdsManager* Manager(AdUnitSettings units = Units()) {
        auto* m = Make("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
        m->ApplySettings(units);
        manager = m;
        Frames(1);
        return m;
    }
    // The manager once the SDK has initialised it.
    AdmobAdsManager* Initialised(AdUnitSettings units = Units()) {
        AdmobAdsManager* m = Manager(std::move(units));
        EXPECT_TRUE(engine->StepUntil([] { return Constant::isAdmobInitialized; }, 2));
        return m;
    }
    bool Until(const std::function<bool()>& condition, float seconds = 10) {
        return engine->StepUntil(condition, seconds);
    }

    size_t Design(const std::string& id) const { return analytics->Count("design", id); }
    // Ad events by "Action:Type:Placement".
    size_t AdEvents(const std::string& id) const { return analytics->Count("ad", id); }
    static size_t Logged(std::string_view line) { return PlatformLog::Count(line); }

    // The game times at which `line` is written, stepping frame by frame for `seconds` of game time.
    std::vector<float> TimesOf(std::string_view line, float seconds) {
        std::vector<float> times;
        size_t seen = Logged(line);
        const float end = qf::Time::GameTime() + seconds;
        while (qf::Time::GameTime() < end) {
            Frames(1);
            for (size_t now = Logged(line); seen < now; ++seen) times.push_back(qf::Time::GameTime());
        }
        return times;
    }

    void Offline() {
        qf::DeviceOverrides o;
        o.internetReachability = qf::NetworkReachability::NotReachable;
        qf::DeviceInfo::SetOverrides(o);
    }
    // The unit of `format` loads its next ad with this outcome.
    void NextLoad(AdFormat format, bool filled, std::string error = "NoFill", double latency = kLatency) {
        sdk->ScriptLoad(format, LoadOutcome{filled, std::move(error), latency});
    }
    void LoadedInterstitial() {
        manager->LoadInterstitial();
        ASSERT_TRUE(Until([this] { return manager->IsInterstitialAdReady(); }, 2));
    }
    void LoadedOnLoadingAd() {
        manager->LoadOnLoadingAd();
        ASSERT_TRUE(Until([this] { return manager->IsOnLoadingAdReady(); }, 5));
    }
    void LoadedRewarded() {
        manager->LoadRewardedVideo();
        ASSERT_TRUE(Until([this] { return manager->IsRewardedAdReady(); }, 10));
    }
    // Presses the overlay's close button, as a player's tap would.
    void TapClose() {
        qf::GameObject* close = engine->Find(qf::sdk::AdOverlay::kClose);
        ASSERT_TRUE(close);
        close->GetComponent<qf::Button>()->Click();
    }

    std::string remoteConfigText;  // set before SetUp: the remote configuration the service serves
    qf::sdk::AnalyticsService* analytics = nullptr;
    qf::sdk::AdsService* sdk = nullptr;
    AdmobAdsManager* manager = nullptr;
};

// Counts the callbacks of rewarded requests.
struct RewardedCalls {
    int reward = 0, shown = 0, notGiven = 0;
    MediationHandler::Callback Reward() {
        return [this] { ++reward; };
    }
    MediationHandler::Callback Shown() {
        return [this] { ++shown; };
    }
    MediationHandler::Callback NotGiven() {
        return [this] { ++notGiven; };
    }
    int Outcomes() const { return reward + notGiven; }
};

}  // namespace quiverfall::testing

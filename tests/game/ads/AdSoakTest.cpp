// A long seeded run of random ad calls and SDK outcomes (fills, errors, latencies, early closes,
// failures to open, taps, focus changes, pauses, offline spells, scene loads, deaths and revive
// taps), checking what must always hold: no ad leaves the game frozen unless the game paused it
// first, a rewarded request has at most one outcome, and every revive offer ends.
#include <random>

#include "engine/ui/Ui.h"
#include "game/core/EventHandler.h"
#include "game/screens/ReviveScript.h"
#include "tests/game/ads/AdTestHarness.h"

namespace quiverfall {
namespace {

using namespace testing;

class AdSoakTest : public AdTest {
protected:
    qf::sdk::AdSettings SdkSettings() override {
        qf::sdk::AdSettings s = AdTest::SdkSettings();
        s.seed = 20261225;
        for (auto& f : s.formats) {
            f.minLatencySeconds = 0.05;
            f.maxLatencySeconds = 2.5;
            f.fill = 0.7;
            f.errors = {{"NoFill", 3}, {"InternalError", 1}};
            f.earlyClose = 0.2;
            f.failToOpen = 0.1;
        }
        return s;
    }

    // The revive panel with its ring, number and buttons, hidden.
    void BuildRevivePanel() {
        hub = Make("EventHandler")->AddComponent<EventHandler>();
        hub->OnLevelFailed.Add(hub, [this] { ++ended; });
        hub->OnPlayerRevive.Add(hub, [this] { ++ended; });
        qf::GameObject* canvas = Make("Canvas");
        canvas->AddComponent<qf::Canvas>();
        panel = Make("RevivePanel", canvas->transform);
        panel->SetActive(false);
        revive = panel->AddComponent<ReviveScript>();
        qf::GameObject* offer = Make("RevivePannel", panel->transform);
        revive->revivePannel = offer;
        revive->reviveFiller = Make("ReviveFiller", offer->transform)->AddComponent<qf::Image>();
        revive->numberTxt = Make("NumberTxt", offer->transform)->AddComponent<qf::Text>();
        revive->confirmRevive = Make("ConfirmRevive", offer->transform)->AddComponent<qf::Button>();
        revive->noAdsAvaiableText = Make("NoAdsAvaiableText", panel->transform);
        revive->noAdsAvaiableText->SetActive(false);
    }

    // Each rewarded request's outcomes, counted by the request's own callbacks.
    struct Request {
        int outcomes = 0;
    };
    MediationHandler::Callback Outcome(size_t request) {
        return [this, request] { ++requests[request].outcomes; };
    }

    EventHandler* hub = nullptr;
    qf::GameObject* panel = nullptr;
    ReviveScript* revive = nullptr;
    int ended = 0;
    std::vector<Request> requests;
};

TEST_F(AdSoakTest, TenThousandRandomCallsKeepEveryPromise) {
    BuildRevivePanel();
    AdmobAdsManager* m = Initialised();
    auto* loader = Make("SceneLoader")->AddComponent<SceneLoader>();
    std::mt19937_64 random(7);
    auto roll = [&](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
    bool paused = false, offline = false;
    int deaths = 0;
    double offerStart = 0;
    double longestOffer = 0;
    size_t frozenFrames = 0;
    requests.reserve(10000);

    auto offerOpen = [&] { return panel->ActiveInHierarchy(); };
    auto stepFrames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const bool wasOpen = offerOpen();
            Frames(1);
            const bool anAdIsUp = sdk->IsShowing() || AdmobAdsManager::isAdOpen;
            if (!paused && !anAdIsUp && qf::Time::TimeScale() != 1) ++frozenFrames;
            if (wasOpen && !offerOpen())
                longestOffer = std::max(longestOffer, engine->GetTime().unscaledTime - offerStart);
        }
    };

    for (int call = 0; call < 10000; ++call) {
        switch (roll(18)) {
            case 0:
                m->LoadInterstitial();
                break;
            case 1:
                m->LoadRewardedVideo();
                break;
            case 2:
                m->LoadOnLoadingAd();
                break;
            case 3:
                m->LoadAppOpenAd();
                break;
            case 4:
                m->ShowInterstitial({});
                break;
            case 5: {
                requests.emplace_back();
                const size_t r = requests.size() - 1;
                m->ShowRewardedVideo(Outcome(r), {}, Outcome(r), "Soak", roll(2) == 0);
                break;
            }
            case 6:
                m->ShowOnLoadingAd({});
                break;
            case 7:
                m->ShowAd();
                break;
            case 8:
                m->ShowAdOnLoading();
                break;
            case 9:
                m->ShowAppOpenAdIfAvailable();
                break;
            case 10:
                qf::AppEvents::NotifyFocus(false);
                qf::AppEvents::NotifyFocus(true);
                break;
            case 11:  // the pause panel can only be reached while no ad covers the game
                if (!sdk->IsShowing() && !AdmobAdsManager::isAdOpen) {
                    paused = !paused;
                    qf::Time::SetTimeScale(paused ? 0.0f : 1.0f);
                }
                break;
            case 12:
                if (engine->Find(qf::sdk::AdOverlay::kClose)) TapClose();
                break;
            case 13: {
                offline = !offline;
                qf::DeviceOverrides o;
                if (offline) o.internetReachability = qf::NetworkReachability::NotReachable;
                qf::DeviceInfo::SetOverrides(o);
                break;
            }
            case 14:
                loader->SetIsSceneLoading(roll(3) == 0);
                break;
            case 15:
                m->LoadAdOnRuntime();
                break;
            case 16:
            case 17:
                if (!offerOpen()) {
                    ++deaths;
                    offerStart = engine->GetTime().unscaledTime;
                    panel->SetActive(true);
                } else if (!sdk->IsShowing()) {
                    revive->WatchRadForRevive();
                }
                break;
        }
        stepFrames(1 + roll(20));
        for (const Request& r : requests) ASSERT_LE(r.outcomes, 1) << "after call " << call;
    }
    // The run winds down: the game resumes, the device is online, and nothing more is asked.
    if (paused) qf::Time::SetTimeScale(1);
    paused = false;
    qf::DeviceInfo::ClearOverrides();
    loader->SetIsSceneLoading(false);
    stepFrames(60 * 90);

    EXPECT_EQ(frozenFrames, 0u);
    EXPECT_FALSE(sdk->IsShowing());
    EXPECT_EQ(qf::Time::TimeScale(), 1);
    EXPECT_FALSE(offerOpen());
    EXPECT_EQ(ended, deaths);  // every offer ended, each once
    EXPECT_LT(longestOffer, 90);
    int outcomes = 0;
    for (const Request& r : requests) outcomes += r.outcomes;
    EXPECT_GT(deaths, 100);
    EXPECT_GT(outcomes, 100);  // the run did reach rewards and not-given answers
    EXPECT_GT(Design("Admob:rAd:Reward") + Design("Admob:iAd:Displayed"), 50u);
    std::printf("soak: %zu rewarded requests, %d outcomes, %d revive offers, longest offer %.1f s\n", requests.size(),
                outcomes, deaths, longestOffer);
}

}  // namespace
}  // namespace quiverfall

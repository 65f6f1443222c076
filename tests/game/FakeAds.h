// A stand-in for the ad manager in game tests: it records what the game asks of the ads, and
// the test decides what is ready.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/ads/MediationHandler.h"

namespace quiverfall::testing {

// Counts what the game asks of the ads; readiness is set by the test.
class FakeAds : public MediationHandler {
    QF_COMPONENT(FakeAds)
public:
    bool interstitialReady = false, rewardedReady = false;
    std::vector<std::string> calls;  // "LoadInterstitial@<game time>", ...

    void Start() override {}  // records only what the game asks, no first-run load of its own
    void ResetIsAdOpen() override {}
    bool IsInterstitialAdReady() override { return interstitialReady; }
    bool IsVideoAdReady() override { return false; }
    bool IsRewardedAdReady() override { return rewardedReady; }
    bool IsRewardedAdReady(bool) override { return rewardedReady; }
    bool IsOnLoadingAdReady() override { return false; }
    void LoadInterstitial() override { Note("LoadInterstitial"); }
    void LoadVideo() override {}
    void LoadRewardedVideo() override { Note("LoadRewardedVideo"); }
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

    size_t Count(const std::string& call) const {
        size_t n = 0;
        for (auto& c : calls) n += c.rfind(call + "@", 0) == 0;
        return n;
    }

private:
    void Note(const char* call) { calls.push_back(std::string(call) + "@" + std::to_string(qf::Time::GameTime())); }
};

}  // namespace quiverfall::testing

// quiverfall_ad_screens DIR: renders the pictures of the ads in the first level, as the window
// shows them, to DIR: an interstitial, a rewarded ad counting down and the revive panel.
#include <filesystem>
#include <functional>
#include <string>

#include "app/PictureTool.h"
#include "engine/app/RenderApp.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Ui.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/core/GameManager.h"
#include "game/scenes/GameplayScene.h"
#include "game/shared/Constant.h"
#include "sdk/ads/AdsService.h"
#include "sdk/analytics/AnalyticsService.h"

namespace {

using quiverfall::AdmobAdsManager;

constexpr const char* kTool = "quiverfall_ad_screens";

// The first level with its ads initialised and every load filled; `prepare` puts the wanted
// thing on screen, and the picture is taken `atSeconds` later.
bool Shot(const std::filesystem::path& file, const std::function<void(AdmobAdsManager&)>& prepare, float atSeconds) {
    quiverfall::Constant::Reset();
    qf::Engine engine;
    quiverfall::RegisterGameScenes(engine);
    engine.EmplaceService<qf::sdk::AnalyticsService>(qf::sdk::AnalyticsSettings{});
    qf::sdk::AdSettingsResult read = qf::sdk::LoadAdSettings(qf::Resources::AssetsRoot() / "config" / "ad_sdk.json");
    qf::sdk::AdSettings settings = read.settings;
    for (auto& f : settings.formats) {
        f.fill = 1;
        f.failToOpen = f.earlyClose = 0;
    }
    engine.EmplaceService<qf::sdk::AdsService>(settings);
    qf::AudioSystem::Install(engine, qf::AudioOutput::Silent);
    engine.Scenes().LoadScene("DuskmarchGameplay");
    engine.StepUntil([] { return quiverfall::Constant::isAdmobInitialized; }, 10);
    engine.StepSeconds(7);  // the start-up loads are in
    auto* manager = engine.FindObjectOfType<AdmobAdsManager>();
    if (!manager) return false;
    prepare(*manager);
    qf::ScreenshotOptions shot;
    shot.path = file.string();
    shot.atSeconds = atSeconds;
    return quiverfall::app::TakePicture(kTool, engine, shot);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = quiverfall::app::StartPictureTool(kTool, argc, argv);
    if (!folder) return 2;
    const std::filesystem::path& dir = *folder;
    bool ok = true;
    ok &= Shot(
        dir / "ad-interstitial.png",
        [](AdmobAdsManager& m) {
            m.LoadInterstitial();
            qf::Engine::Current().StepUntil([&m] { return m.IsInterstitialAdReady(); }, 10);
            m.ShowInterstitial({});
        },
        1.2f);
    ok &= Shot(
        dir / "ad-rewarded-countdown.png",
        [](AdmobAdsManager& m) {
            m.LoadRewardedVideo();
            qf::Engine::Current().StepUntil([&m] { return m.IsRewardedAdReady(); }, 10);
            m.ShowRewardedVideo({}, {}, {}, "Gameplay_Revive", true);
        },
        5.5f);
    ok &= Shot(
        dir / "revive-panel.png",
        [](AdmobAdsManager&) {
            if (auto* gm = quiverfall::GameManager::Current()) gm->ShowRevivePanel();
        },
        2.2f);
    return ok ? 0 : 1;
}

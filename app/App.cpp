// Start-up and the frame loop of the executable.
#include "app/App.h"

#include "app/Bot.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/all/EngineTypes.h"
#include "engine/content/Content.h"
#include "engine/render/RenderApp.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ViewBridge.h"
#include "engine/render/demo/DemoScene.h"
#include "engine/ui/Ui.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/scenes/GameplayHero.h"
#include "game/scenes/GameplayScene.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PreferenceStore.h"
#include "sdk/ads/AdsService.h"
#include "sdk/consent/ConsentService.h"
#include "sdk/analytics/AnalyticsService.h"

namespace quiverfall::app {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

std::filesystem::path AssetsDir(const Options& o) {
    return o.assetsDir.empty() ? qf::Resources::DefaultAssetsRoot() : std::filesystem::path(o.assetsDir);
}

// A jump to a level goes straight to the gameplay scene; otherwise play starts at the first
// scene there is.
std::string FirstScene(qf::Engine& engine, const Options& o) {
    if (!o.scene.empty()) return o.scene;
    if (o.level) return "DuskmarchGameplay";
    for (const char* name : {"Splash", "DuskmarchMainMenu", "DuskmarchGameplay"})
        if (engine.Scenes().Has(name)) return name;
    engine.Scenes().Register("Empty", [] {});
    return "Empty";
}

std::string LevelSummary() {
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return "no level";
    std::string summary = "level " + std::to_string(gm->currentStageForEvent) + ":" + std::to_string(gm->levelNo - 1);
    if (const LevelManager* level = gm->levelManager.Get())
        summary += ", " + std::to_string(level->levelsData.numOfEnemies) + " enemies left";
    if (const qf::GameObject* hero = gm->player.Get()) {
        const qf::Vector3 at = hero->transform->GetPosition();
        char text[64];
        std::snprintf(text, sizeof text, ", hero at %.2f %.2f", at.x, at.z);
        summary += text;
    }
    if (std::optional<float> health = HeroHealth()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", *health);
        summary += std::string(", hero health ") + text;
    }
    return summary;
}

// The script given with --script, read whole before anything runs: a bad line stops the run.
bool LoadScript(const Options& o, qf::InputScript& script) {
    if (o.script.empty()) return true;
    qf::InputScriptResult read = qf::LoadInputScript(o.script);
    for (const std::string& error : read.errors) std::fprintf(stderr, "%s\n", error.c_str());
    if (!read.Ok()) return false;
    script = std::move(read.script);
    return true;
}

// Why the run cannot start where the options ask (a scene or level that does not exist), like
// any other bad option; empty when it can.
std::string MissingStart(qf::Engine& engine, const Options& o) {
    if (!o.scene.empty() && !engine.Scenes().Has(o.scene)) {
        std::string names;
        for (const std::string& name : engine.Scenes().Names()) names += (names.empty() ? "" : ", ") + name;
        return "--scene \"" + o.scene + "\" is not a scene (" + names + ")";
    }
    if (o.level) {
        std::string missing = MissingStartLevel(o.level->first, o.level->second);
        if (!missing.empty())
            return "--level " + std::to_string(o.level->first) + ":" + std::to_string(o.level->second) + ": " + missing;
    }
    return {};
}

// The line a run that was told when to stop ends with.
void PrintSummary(qf::Engine& engine) {
    const qf::TimeState& t = engine.GetTime();
    std::printf("quiverfall: %llu frames, %llu physics steps, %.2f s of game time, scene %s, %s\n",
                static_cast<unsigned long long>(t.frameCount), static_cast<unsigned long long>(t.physicsSteps),
                t.gameTime, engine.Scenes().ActiveSceneName().c_str(), LevelSummary().c_str());
}

int RunHeadless(qf::Engine& engine, const Options& o) {
    const double limit = o.botLevels > 0 ? 900.0 * o.botLevels : 60.0;
    const int64_t frames = o.frames ? *o.frames
                           : o.seconds ? static_cast<int64_t>(*o.seconds / kHeadlessFrame + 0.5)
                                       : static_cast<int64_t>(limit / kHeadlessFrame);
    for (int64_t i = 0; i < frames && !engine.QuitRequested(); ++i) {
        // Once the first scene is up, so its listeners hear it.
        if (i == 1 && o.lowMemory) qf::AppEvents::RaiseLowMemory("--low-memory");
        engine.RunFrame(kHeadlessFrame);
    }
    engine.NotifyApplicationQuit();
    PrintSummary(engine);
    return 0;
}

// The safe area from the command line, else from the device settings file. A file's inset that
// would cover the whole screen is named and ignored.
qf::ScreenInsets SafeArea(const Options& o) {
    if (o.safeArea) return {o.safeArea->top, o.safeArea->bottom, o.safeArea->left, o.safeArea->right};
    const qf::DeviceOverrides device = qf::DeviceInfo::Overrides();
    const auto size = ScreenSize(o);
    const int width = size.first, height = size.second;  // named, so the lambda below can capture them
    SafeAreaInsets insets;
    auto take = [&](const char* field, const std::optional<int>& value, int across, int& out) {
        if (!value) return;
        if (*value >= across)
            qf::PlatformLog::Error("device settings " + o.deviceSettings + ": /" + field + ": " + std::to_string(*value) +
                                   " covers the whole " + std::to_string(width) + "x" + std::to_string(height) +
                                   " screen; ignored");
        else out = *value;
    };
    take("safeAreaTop", device.safeAreaTop, height, insets.top);
    take("safeAreaBottom", device.safeAreaBottom, height, insets.bottom);
    take("safeAreaLeft", device.safeAreaLeft, width, insets.left);
    take("safeAreaRight", device.safeAreaRight, width, insets.right);
    if (std::string problem = CheckSafeArea(insets, {width, height}); !problem.empty()) {
        qf::PlatformLog::Error("device settings " + o.deviceSettings + ": " + problem + "; ignored");
        return {};
    }
    return {insets.top, insets.bottom, insets.left, insets.right};
}

int RunInWindow(qf::Engine& engine, const Options& o) {
    qf::WindowRunOptions w;
    std::tie(w.window.width, w.window.height) = ScreenSize(o);
    if (o.seconds) w.seconds = static_cast<float>(*o.seconds);
    if (o.frames) w.frames = static_cast<int>(*o.frames);
    qf::RunResult r = qf::RunWindow(engine, w);
    if (!r.ok) {
        std::fprintf(stderr, "quiverfall: no window: %s (try --headless)\n", r.error.c_str());
        return 1;
    }
    if (o.seconds || o.frames) PrintSummary(engine);
    return 0;
}

int RunScreenshot(qf::Engine& engine, const Options& o) {
    qf::ScreenshotOptions shot;
    shot.path = o.screenshot;
    shot.atSeconds = static_cast<float>(o.screenshotAt);
    std::tie(shot.width, shot.height) = ScreenSize(o);
    qf::RunResult r = qf::TakeScreenshot(engine, shot);
    if (!r.ok) {
        std::fprintf(stderr, "quiverfall: no screenshot: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("quiverfall: screenshot of %s at %.2f s written to %s\n", engine.Scenes().ActiveSceneName().c_str(),
                o.screenshotAt, o.screenshot.c_str());
    return 0;
}

// The ad SDK stand-in, its behaviour from the settings file; an unusable file means no ads this run.
void InstallAds(qf::Engine& engine, const Options& o) {
    const std::filesystem::path file = o.adSettings.empty() ? AssetsDir(o) / "config" / "ad_sdk.json"
                                                            : std::filesystem::path(o.adSettings);
    qf::sdk::AdSettingsResult read = qf::sdk::LoadAdSettings(file);
    if (!read.Ok()) qf::PlatformLog::Error(read.error);
    qf::sdk::AdSettings settings = read.Ok() ? read.settings : qf::sdk::AdsService::Disabled();
    settings.seed = o.seed.value_or(1);
    // Headless runs and screenshots have no player to close a watched ad.
    settings.closeWhenWatched = o.headless || !o.screenshot.empty();
    engine.EmplaceService<qf::sdk::AdsService>(settings);
}

// The consent SDK stand-in, its behaviour from the settings file (the defaults when the file is
// unusable); headless runs and screenshots answer its forms from the file's scripted answers.
void InstallConsent(qf::Engine& engine, const Options& o, const std::filesystem::path& data) {
    const std::filesystem::path file = o.consentSettings.empty() ? AssetsDir(o) / "config" / "consent_sdk.json"
                                                                 : std::filesystem::path(o.consentSettings);
    qf::sdk::ConsentSettingsResult read = qf::sdk::LoadConsentSettings(file);
    if (!read.Ok()) qf::PlatformLog::Error(read.error);
    read.settings.scriptAnswers = o.headless || !o.screenshot.empty();
    engine.EmplaceService<qf::sdk::ConsentService>(read.settings, data);
}

// The stores and SDK stand-ins that live for the whole run, in the data directory.
void InstallServices(qf::Engine& engine, const Options& o) {
    qf::DataDirectory::Use(o.dataDir);
    const std::filesystem::path data = qf::DataDirectory::Current();
    qf::PreferenceStore::OpenShared(data);
    auto analytics = qf::sdk::AnalyticsSettings::Defaults(AssetsDir(o), data);
    if (!o.remoteConfig.empty()) analytics.remoteConfigFile = o.remoteConfig;
    engine.EmplaceService<qf::sdk::AnalyticsService>(analytics);
    InstallAds(engine, o);
    InstallConsent(engine, o, data);
    if (!o.deviceSettings.empty())
        for (const std::string& problem : qf::DeviceInfo::LoadOverrides(o.deviceSettings))
            qf::PlatformLog::Error(problem);
    engine.EmplaceService<qf::HostMemoryWatch>();
}

}  // namespace

int Run(const Options& options) {
    if (options.seed) qf::Random::Seed(*options.seed);
    qf::Resources::SetAssetsRoot(AssetsDir(options));
    qf::RegisterEngineTypes();
    int code = 0;
    {
        qf::Engine engine;  // goes before the stores, so the last scene's writes are kept
        RegisterGameScenes(engine);
        qf::demo::RegisterDemoScene(engine, "RenderDemo");
        if (options.validateContent) return qf::RunContentValidation(AssetsDir(options), std::cout);
        if (std::string missing = MissingStart(engine, options); !missing.empty()) {
            std::fprintf(stderr, "quiverfall: %s\n", missing.c_str());
            return 2;
        }
        qf::InputScript script;
        if (!LoadScript(options, script)) return 2;
        InstallServices(engine, options);
        qf::AudioSystem::Install(engine, options.headless || !options.screenshot.empty() ? qf::AudioOutput::Silent
                                                                                         : qf::AudioOutput::Device);
        if (options.level) SetStartLevel(options.level->first, options.level->second);
        const auto [width, height] = ScreenSize(options);
        qf::Screen::SetSize(width, height);
        qf::Screen::SetSafeArea(SafeArea(options));
        if (options.bot) engine.EmplaceService<Bot>(BotOptions{options.botDeclineRevive, options.botLevels});
        engine.Scenes().LoadScene(FirstScene(engine, options));
        // Its times count from here: the first frame plays its lines at 0.
        if (!options.script.empty()) qf::Input::Get().PlayScript(std::move(script));
        if (!options.screenshot.empty()) code = RunScreenshot(engine, options);
        else if (options.headless) {
            qf::ConnectViewToUi(engine);  // the UI lays out for the screen size without a renderer
            code = RunHeadless(engine, options);
        }
        else code = RunInWindow(engine, options);
    }
    qf::PreferenceStore::CloseShared();
    return code;
}

}  // namespace quiverfall::app

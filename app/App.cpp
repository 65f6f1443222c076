// Start-up and the frame loop of the executable.
#include "app/App.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PreferenceStore.h"
#include "sdk/analytics/AnalyticsService.h"

namespace quiverfall::app {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Until the game's scenes are registered, the first scene is an empty one.
void RegisterScenes(qf::Engine& engine) {
    if (!engine.Scenes().Has("Empty")) engine.Scenes().Register("Empty", [] {});
}

std::string FirstScene(qf::Engine& engine) {
    for (const char* name : {"Splash", "Empty"})
        if (engine.Scenes().Has(name)) return name;
    return "Empty";
}

int RunHeadless(qf::Engine& engine, const Options& o) {
    const int64_t frames = o.frames ? *o.frames
                           : o.seconds ? static_cast<int64_t>(*o.seconds / kHeadlessFrame + 0.5)
                                       : static_cast<int64_t>(60 / kHeadlessFrame);
    for (int64_t i = 0; i < frames && !engine.QuitRequested(); ++i) {
        // Once the first scene is up, so its listeners hear it.
        if (i == 1 && o.lowMemory) qf::AppEvents::RaiseLowMemory("--low-memory");
        engine.RunFrame(kHeadlessFrame);
    }
    engine.NotifyApplicationQuit();
    const qf::TimeState& t = engine.GetTime();
    std::printf("quiverfall: %llu frames, %llu physics steps, %.2f s of game time, scene %s\n",
                static_cast<unsigned long long>(t.frameCount), static_cast<unsigned long long>(t.physicsSteps),
                t.gameTime, engine.Scenes().ActiveSceneName().c_str());
    return 0;
}

std::filesystem::path AssetsDir(const Options& o) { return o.assetsDir.empty() ? QF_ASSETS_DIR : o.assetsDir; }

// The stores and SDK stand-ins that live for the whole run, in the data directory.
void InstallServices(qf::Engine& engine, const Options& o) {
    qf::DataDirectory::Use(o.dataDir);
    const std::filesystem::path data = qf::DataDirectory::Current();
    qf::PreferenceStore::OpenShared(data);
    auto analytics = qf::sdk::AnalyticsSettings::Defaults(AssetsDir(o), data);
    if (!o.remoteConfig.empty()) analytics.remoteConfigFile = o.remoteConfig;
    engine.EmplaceService<qf::sdk::AnalyticsService>(analytics);
    if (!o.deviceSettings.empty())
        for (const std::string& problem : qf::DeviceInfo::LoadOverrides(o.deviceSettings))
            qf::PlatformLog::Error(problem);
    engine.EmplaceService<qf::HostMemoryWatch>();
}

}  // namespace

int Run(const Options& options) {
    if (options.seed) qf::Random::Seed(*options.seed);
    int code = 0;
    {
        qf::Engine engine;  // goes before the stores, so the last scene's writes are kept
        InstallServices(engine, options);
        RegisterScenes(engine);
        engine.Scenes().LoadScene(FirstScene(engine));
        if (!options.headless) qf::PlatformLog::Warning("no window support in this build yet: running headless");
        code = RunHeadless(engine, options);
    }
    qf::PreferenceStore::CloseShared();
    return code;
}

}  // namespace quiverfall::app

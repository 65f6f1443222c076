// Start-up and the frame loop of the executable.
#include "app/App.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <tuple>

#include "app/Bot.h"
#include "app/RunRecord.h"
#include "app/RunRecorder.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#endif

#include "engine/all/EngineTypes.h"
#include "engine/app/RenderApp.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ViewBridge.h"
#include "engine/render/demo/DemoScene.h"
#include "engine/ui/Ui.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/scenes/GameplayHero.h"
#include "game/scenes/GameplayScene.h"
#include "sdk/ads/AdsService.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/consent/ConsentService.h"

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
    GameManager* gm = GameManager::Current();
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
    const int64_t frames = o.frames    ? *o.frames
                           : o.seconds ? std::llround(*o.seconds / kHeadlessFrame)
                                       : static_cast<int64_t>(limit / kHeadlessFrame);
    for (int64_t i = 0; i < frames && !engine.QuitRequested(); ++i) {
        // Once the first scene is up, so its listeners hear it.
        if (i == 1 && o.lowMemory) qf::AppEvents::RaiseLowMemory("--low-memory");
        engine.RunFrame(kHeadlessFrame);
    }
    if (RunRecorder* recorder = engine.GetService<RunRecorder>()) recorder->NoteApplicationQuit();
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
            qf::PlatformLog::Error("device settings " + o.deviceSettings + ": /" + field + ": " +
                                   std::to_string(*value) + " covers the whole " + std::to_string(width) + "x" +
                                   std::to_string(height) + " screen; ignored");
        else
            out = *value;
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

std::filesystem::path AdSettingsFile(const Options& o) {
    return o.adSettings.empty() ? AssetsDir(o) / "config" / "ad_sdk.json" : std::filesystem::path(o.adSettings);
}
std::filesystem::path ConsentSettingsFile(const Options& o) {
    return o.consentSettings.empty() ? AssetsDir(o) / "config" / "consent_sdk.json"
                                     : std::filesystem::path(o.consentSettings);
}
std::filesystem::path RemoteConfigFile(const Options& o) {
    return o.remoteConfig.empty() ? AssetsDir(o) / "config" / "remote_config.json"
                                  : std::filesystem::path(o.remoteConfig);
}

// A file's whole text; empty when it cannot be read.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The stand-ins' own state files in the data folder (not the two databases).
constexpr const char* kStateFiles[] = {qf::sdk::ConsentService::StateFileName};

// The ad SDK stand-in, its behaviour from the settings file; an unusable file means no ads this run.
void InstallAds(qf::Engine& engine, const Options& o) {
    const std::filesystem::path file = AdSettingsFile(o);
    qf::sdk::AdSettingsResult read = qf::sdk::LoadAdSettings(file);
    if (!read.Ok()) qf::PlatformLog::Error(read.error);
    qf::sdk::AdSettings settings = read.Ok() ? read.settings : qf::sdk::AdsService::Disabled();
    settings.seed = o.seed.value_or(1);
    // Headless runs and screenshots have no player to close a watched ad.
    settings.closeWhenWatched = o.adsCloseWhenWatched.value_or(o.headless || !o.screenshot.empty());
    engine.EmplaceService<qf::sdk::AdsService>(settings);
}

// The consent SDK stand-in, its behaviour from the settings file (the defaults when the file is
// unusable); headless runs and screenshots answer its forms from the file's scripted answers.
void InstallConsent(qf::Engine& engine, const Options& o, const std::filesystem::path& data) {
    const std::filesystem::path file = ConsentSettingsFile(o);
    qf::sdk::ConsentSettingsResult read = qf::sdk::LoadConsentSettings(file);
    if (!read.Ok()) qf::PlatformLog::Error(read.error);
    read.settings.scriptAnswers = o.consentScriptAnswers.value_or(o.headless || !o.screenshot.empty());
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

// What --record writes before the first frame (the frame completes the header with the device
// and the screen).
RunHeader RecordingHeader(const Options& o) {
    RunHeader h;
    h.seed = *o.seed;
    if (o.level)
        h.level = o.level;
    else
        h.startScene = o.scene;
    h.adSettings = FileText(AdSettingsFile(o));
    h.adsCloseWhenWatched = o.adsCloseWhenWatched.value_or(o.headless || !o.screenshot.empty());
    h.consentSettings = FileText(ConsentSettingsFile(o));
    h.consentScriptAnswers = o.consentScriptAnswers.value_or(o.headless || !o.screenshot.empty());
    h.remoteConfig = FileText(RemoteConfigFile(o));
    const std::filesystem::path data = qf::DataDirectory::Current();
    for (const char* name : kStateFiles)
        if (std::filesystem::exists(data / name)) h.stores.push_back({name, FileText(data / name)});
    AssetHashes assets = HashAssets(AssetsDir(o));
    h.assets = std::move(assets.files);
    h.assetsHash = assets.all;
    return h;
}

// Why the assets here are not those the run was recorded with: the files changed, added and gone.
std::string AssetDifference(const RunHeader& recorded, const AssetHashes& here) {
    if (recorded.assetsHash == here.all) return {};
    std::string changed;
    int named = 0;
    auto name = [&](const std::string& what) {
        if (named++ < 5) changed += (changed.empty() ? "" : ", ") + what;
    };
    for (const auto& file : recorded.assets) {
        auto it =
            std::find_if(here.files.begin(), here.files.end(), [&](const auto& f) { return f.first == file.first; });
        if (it == here.files.end())
            name(file.first + " is gone");
        else if (it->second != file.second)
            name(file.first + " changed");
    }
    for (const auto& file : here.files)
        if (std::none_of(recorded.assets.begin(), recorded.assets.end(),
                         [&](const auto& f) { return f.first == file.first; }))
            name(file.first + " is new");
    if (named > 5) changed += " and " + std::to_string(named - 5) + " more";
    return "the assets differ from those it was recorded with (hash " + here.all + ", recorded " + recorded.assetsHash +
           ")" + (changed.empty() ? "" : ": " + changed);
}

// Reads the recording and turns it into the options it started with; refuses (exit 2) a file
// that is broken, of another format or for other assets, and a data folder holding stores.
int PrepareReplay(Options& o, RunFile& run) {
    auto refuse = [&](const std::string& why) {
        std::fprintf(stderr, "quiverfall: --replay %s refused: %s\n", o.replay.c_str(), why.c_str());
        return 2;
    };
    run = ReadRunFile(o.replay);
    if (!run.error.empty()) return refuse(run.error);
    if (std::string differ = AssetDifference(run.header, HashAssets(AssetsDir(o))); !differ.empty())
        return refuse(differ);
    if (o.dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quiverfall-replay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return refuse("no temporary data folder could be made");
        o.dataDir = pattern;
        std::fprintf(stderr, "quiverfall: replaying into the data folder %s\n", o.dataDir.c_str());
    }
    for (const char* store : {qf::PreferenceStore::FileName, "analytics.db", qf::sdk::ConsentService::StateFileName})
        if (std::filesystem::exists(std::filesystem::path(o.dataDir) / store))
            return refuse("the data folder " + o.dataDir + " already holds stores (" + store +
                          "); a replay never writes over a player's stores, so name an empty folder");
    if (!qf::DataDirectory::Use(o.dataDir)) return refuse("the data folder " + o.dataDir + " cannot be made");
    const std::filesystem::path data = qf::DataDirectory::Current();
    for (const RecordedFile& f : run.header.stores)
        if (!WriteFile(data / f.name, f.text)) return refuse("cannot write " + (data / f.name).string());
    // The settings files as they were, beside the stores.
    const std::filesystem::path settings = data / "recorded-settings";
    std::filesystem::create_directories(settings);
    if (!WriteFile(settings / "ad_sdk.json", run.header.adSettings) ||
        !WriteFile(settings / "consent_sdk.json", run.header.consentSettings) ||
        !WriteFile(settings / "remote_config.json", run.header.remoteConfig))
        return refuse("cannot write the recorded settings under " + settings.string());
    o.adSettings = (settings / "ad_sdk.json").string();
    o.consentSettings = (settings / "consent_sdk.json").string();
    o.remoteConfig = (settings / "remote_config.json").string();
    o.deviceSettings.clear();
    o.headless = true;
    o.seed = run.header.seed;
    o.level = run.header.level;
    o.scene = run.header.startScene;
    o.size = std::make_pair(run.header.width, run.header.height);
    o.safeArea = SafeAreaInsets{run.header.safeArea.top, run.header.safeArea.bottom, run.header.safeArea.left,
                                run.header.safeArea.right};
    o.adsCloseWhenWatched = run.header.adsCloseWhenWatched;
    o.consentScriptAnswers = run.header.consentScriptAnswers;
    return 0;
}

// Plays the recorded frames: the platform's events and the inputs of each frame, then the frame
// with its recorded length; the controls each frame pressed must be those it pressed then.
int RunReplay(qf::Engine& engine, const RunFile& run) {
    std::vector<std::string> problems = run.unapplied;
    qf::Input& input = qf::Input::Get();
    using K = qf::AppliedInput::Kind;
    for (size_t i = 0; i < run.frames.size() && !engine.QuitRequested(); ++i) {
        const RecordedFrame& f = run.frames[i];
        for (const auto& [what, value] : f.platform) {
            if (what == "focus")
                qf::AppEvents::NotifyFocus(value == 1);
            else if (what == "app-pause")
                qf::AppEvents::NotifyPause(value == 1);
            else if (what == "low-memory")
                qf::AppEvents::RaiseLowMemory("recorded");
            else if (what == "screen")
                qf::Screen::SetSize(f.screenWidth, f.screenHeight);
        }
        for (const qf::AppliedInput& in : f.inputs) {
            if (in.kind == K::Key)
                input.QueueKey(in.key, in.down);
            else if (in.kind == K::Pointer)
                input.QueuePointer(in.pointer.phase, in.pointer.pointerId, in.pointer.position);
            else if (in.kind == K::Stick)
                input.QueueStick(in.stick);
            else if (in.kind == K::Pause)
                input.QueuePauseRequest();
            else
                input.QueueTap(in.control);
        }
        engine.RunFrame(f.seconds);
        if (input.ControlsPressedThisFrame() != f.pressed) {
            auto list = [](const std::vector<std::string>& names) {
                std::string t;
                for (const std::string& n : names) t += (t.empty() ? "" : ", ") + n;
                return t.empty() ? std::string("nothing") : t;
            };
            problems.push_back("frame " + std::to_string(i + 1) + " pressed " + list(input.ControlsPressedThisFrame()) +
                               ", the recording " + list(f.pressed));
        }
        if (f.quit) qf::AppEvents::NotifyQuit();
        if (f.appQuit) engine.NotifyApplicationQuit();
    }
    PrintSummary(engine);
    if (run.truncated)
        std::fprintf(stderr,
                     "quiverfall: the recording ends in a cut line (the run stopped while writing); played up to it\n");
    if (problems.empty()) return 0;
    std::fprintf(stderr, "quiverfall: the replay is not exact: %zu line(s) could not be applied as recorded\n",
                 problems.size());
    for (size_t i = 0; i < problems.size() && i < 10; ++i) std::fprintf(stderr, "  %s\n", problems[i].c_str());
    return 1;
}

#ifdef __EMSCRIPTEN__
// What the page and its browser tests may ask the running game (Module.ccall). The tests touch
// the canvas through the browser like a finger; these only say where a control is and what
// the game's state is, so what a touch did can be checked.
extern "C" {

// The centre of an active control, "x y" in canvas pixels from the top-left corner; empty when
// no such control is on screen.
EMSCRIPTEN_KEEPALIVE const char* qf_control_centre(const char* name) {
    static std::string answer;
    answer.clear();
    if (!qf::Engine::Exists() || !name) return answer.c_str();
    if (const qf::Selectable* control = qf::UiSystem::Get().FindControl(name)) {
        const qf::Vector2 centre = control->GetRectTransform()->ScreenRect().Center();
        answer = std::to_string(centre.x) + " " + std::to_string(float(qf::Screen::Height()) - centre.y);
    }
    return answer.c_str();
}

// The scene, the level line of a run's summary and the stored count of levels started, as JSON.
EMSCRIPTEN_KEEPALIVE const char* qf_state() {
    static std::string answer;
    if (!qf::Engine::Exists()) return "{}";
    nlohmann::json state;
    state["scene"] = qf::Engine::Current().Scenes().ActiveSceneName();
    state["level"] = LevelSummary();
    state["levelsStarted"] = qf::PreferenceStore::Instance().GetInt("CurrentLevel", 0);
    if (const qf::GameObject* hero = GameManager::Hero()) {
        const qf::Vector3 at = hero->transform->GetPosition();
        state["hero"] = {at.x, at.z};
    }
    answer = state.dump();
    return answer.c_str();
}

}  // extern "C"
#endif

int Run(const Options& given) {
    Options options = given;
    RunFile replay;
    if (!options.replay.empty())
        if (int refused = PrepareReplay(options, replay)) return refused;
    // A recording needs the seed it ran with.
    if (!options.record.empty() && !options.seed) options.seed = std::random_device{}();
    if (options.seed) qf::Random::Seed(*options.seed);
    qf::Resources::SetAssetsRoot(AssetsDir(options));
    qf::RegisterEngineTypes();
    int code = 0;
    {
#ifdef __EMSCRIPTEN__
        // In the browser the page runs the frames after this returns, for as long as it is open:
        // the engine and the stores live on with it.
        qf::Engine& engine = *new qf::Engine;
#else
        qf::Engine engine;  // goes before the stores, so the last scene's writes are kept
#endif
        RegisterGameScenes(engine);
        qf::demo::RegisterDemoScene(engine, "RenderDemo");
        if (options.validateContent) return qf::RunContentValidation(AssetsDir(options), std::cout);
        if (std::string missing = MissingStart(engine, options); !missing.empty()) {
            std::fprintf(stderr, "quiverfall: %s\n", missing.c_str());
            return 2;
        }
        qf::InputScript script;
        if (!LoadScript(options, script)) return 2;
        FILE* recording = nullptr;
        if (!options.record.empty()) {
            std::string error;
            recording = RunRecorder::Open(options.record, error);
            if (!recording) {
                std::fprintf(stderr, "quiverfall: %s\n", error.c_str());
                return 2;
            }
            qf::DataDirectory::Use(options.dataDir);
        }
        // Read before the stand-ins touch their state files.
        RunHeader header = recording ? RecordingHeader(options) : RunHeader{};
        InstallServices(engine, options);
        if (!options.replay.empty()) {
            RestorePrefs(qf::PreferenceStore::Instance(), replay.header.prefs);
            HoldDeviceReadings(replay.header.device);
            qf::Screen::SetDpi(replay.header.dpi);
        }
        if (recording) {
            header.prefs = SnapshotPrefs(qf::PreferenceStore::Instance());
            engine.EmplaceService<RunRecorder>(recording, std::move(header));
        }
#ifndef __EMSCRIPTEN__
        // The synthesized sounds are kept in the data folder for the next run of this build. Not
        // in the browser: there the data folder is the page's persistent storage, read whole
        // before every start and written back in one transaction with the progress, so a set of
        // several megabytes would take the player's storage quota, and a refused write of it
        // would keep the progress written with it from being stored. The browser makes its
        // sounds at each start.
        qf::SoundBank::KeepIn(qf::DataDirectory::Current() / "cache");
#endif
        qf::AudioSystem::Install(engine, options.headless || !options.screenshot.empty() ? qf::AudioOutput::Silent
                                                                                         : qf::AudioOutput::Device);
        if (options.level) SetStartLevel(options.level->first, options.level->second);
        const auto [width, height] = ScreenSize(options);
        qf::Screen::SetSize(width, height);
        qf::Screen::SetSafeArea(SafeArea(options));
        if (options.bot)
            engine.EmplaceService<Bot>(BotOptions{options.botDeclineRevive, options.botCareless, options.botLevels});
        engine.Scenes().LoadScene(FirstScene(engine, options));
        // Its times count from here: the first frame plays its lines at 0.
        if (!options.script.empty()) qf::Input::Get().PlayScript(std::move(script));
        if (!options.screenshot.empty())
            code = RunScreenshot(engine, options);
        else if (options.headless) {
            qf::ConnectViewToUi(engine);  // the UI lays out for the screen size without a renderer
            code = options.replay.empty() ? RunHeadless(engine, options) : RunReplay(engine, replay);
        } else
            code = RunInWindow(engine, options);
#ifdef __EMSCRIPTEN__
        if (code == 0) return 0;  // running in the page
#endif
        if (const Bot* bot = engine.GetService<Bot>()) {
            std::printf("%s\n", bot->Summary().c_str());
            if (code == 0 && !bot->Failures().empty()) code = 1;
        }
    }
    qf::PreferenceStore::CloseShared();
    return code;
}

}  // namespace quiverfall::app

// The advertising SDK stand-in: initialisation with the mediation adapters' statuses, full-screen
// ads loaded per unit id (latency, fill, error texts "NoFill", "Offline", "InternalError"),
// can-show, show as an overlay of UI controls, destroy, the six notifications of a shown ad,
// the app's foreground/background state, and a main-thread executor.
//
// Like the real SDK it completes loads on a worker (sdk/jobs/JobWorker.h); a completion is
// stamped with the moment its latency ends and runs, through the main-thread executor, in the
// first frame whose clock reaches that moment. Outcomes come from the service's own generator (seeded by
// --seed) unless a test scripts them, so a headless run repeats exactly.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "sdk/ads/AdSettings.h"
#include "sdk/jobs/JobWorker.h"

namespace qf {
class Engine;
}

namespace qf::sdk {

class AdsService;
class AdOverlay;

enum class AdapterState { NotReady, Ready };
struct AdapterStatus {
    std::string className;
    std::string description;
    AdapterState state = AdapterState::Ready;
};

enum class AppState { Background, Foreground };
std::string_view ToString(AppState state);  // "Background", "Foreground"

// Why a load or a show failed; `message` is one of the SDK's error texts.
struct AdFailure {
    std::string message;
};

// The value of a shown ad as its network reports it (micros of the currency).
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

// One full-screen ad, as a load hands it out. Notifications arrive on the main thread.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(AdsService& service, AdFormat format, std::string unitId);

    AdFormat Format() const { return format; }
    const std::string& UnitId() const { return unitId; }
    // Not shown yet and not destroyed (an ad is shown once).
    bool CanShowAd() const { return !shown && !destroyed; }
    // Puts the ad on screen (or fails to open, with a notification). Rewarded ads call
    // `onEarnedReward` once the whole ad has been watched, before the close.
    void Show(std::function<void()> onEarnedReward = {});
    // Frees the ad; a destroyed ad cannot be shown. An ad on screen stays there until it closes.
    void Destroy();
    bool IsDestroyed() const { return destroyed; }

    Event<AdValue> OnAdPaid;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<AdFailure> OnAdFullScreenContentFailed;

private:
    friend class AdsService;
    AdsService* service;
    AdFormat format;
    std::string unitId;
    bool shown = false;
    bool destroyed = false;
};

// The outcome of one load, as a test scripts it (or the generator draws it).
struct LoadOutcome {
    bool filled = true;
    std::string error;            // the error text when not filled
    double latencySeconds = 0.5;  // real seconds
};

// The outcome of one show.
struct ShowOutcome {
    enum class Kind { Watch, CloseEarly, FailToOpen } kind = Kind::Watch;
    double closeAtSeconds = 0;  // CloseEarly: real seconds after opening
};

using LoadCompletion = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdFailure> error)>;
using InitializationCompletion = std::function<void(const std::vector<AdapterStatus>& adapters)>;

// Runs functions on the main thread at the start of a frame. Safe to post from any thread; a
// function posted from a load completion runs in the first frame whose real clock reaches the
// end of that load's latency, functions posted from the main thread in the next frame.
class MainThreadExecutor {
public:
    void ExecuteInUpdate(std::function<void()> action);
    size_t Pending() const;

private:
    friend class AdsService;
    struct Item {
        double due;
        uint64_t order;
        std::function<void()> action;
    };
    void Drain(double now);
    // Posts made while one of its jobs runs are due when that job was.
    const JobWorker* worker = nullptr;
    mutable std::mutex mutex;
    std::vector<Item> items;
    std::vector<Item> running;  // reused, so a frame with nothing due allocates nothing
    uint64_t nextOrder = 0;
    double mainThreadDue = 0;
};

class AdsService : public EngineSystem {
public:
    explicit AdsService(AdSettings settings = {}, JobMode jobs = DefaultJobMode());
    // A service that never initialises nor serves an ad (its settings file was unusable).
    static AdSettings Disabled();
    ~AdsService() override;

    // The service of this engine (created with default settings when the program set none up),
    // or of the running engine; Find answers null when there is none.
    static AdsService& Of(Engine& engine);
    static AdsService* Find();

    // Initialises once; the completion runs on the main thread after the initialisation delay
    // with the adapters' statuses. Later calls only add their completion to the same result.
    void Initialize(InitializationCompletion onComplete);
    bool IsInitialized() const { return initialized; }
    // Recorded only: the stand-in always raises ad notifications on the main thread.
    void SetRaiseAdEventsOnMainThread(bool value) { raiseOnMainThread = value; }
    bool RaisesAdEventsOnMainThread() const { return raiseOnMainThread; }

    // Loads an ad of the unit; the completion runs on the worker thread (hand it to the executor)
    // with the ad, or with an error when the load did not fill or the device is offline.
    void Load(AdFormat format, const std::string& unitId, LoadCompletion completion);
    MainThreadExecutor& Executor() { return executor; }

    // The app's state from window focus: Background when focus is lost, Foreground when it returns.
    Event<AppState>& AppStateChanged() { return appStateChanged; }

    // ---- scripting (tests, soak) -------------------------------------------------------
    // The next loads of a format, and the next shows, take these outcomes in order before the
    // generator is asked again.
    void ScriptLoad(AdFormat format, LoadOutcome outcome);
    void ScriptShow(ShowOutcome outcome);
    const AdSettings& Settings() const { return settings; }
    bool Enabled() const { return enabled; }

    // ---- the ad on screen ------------------------------------------------------------------
    bool IsShowing() const { return static_cast<bool>(showing); }
    const FullScreenAd* Showing() const { return showing.get(); }
    // Real seconds the ad on screen has been up; and of its full watch.
    double ShowElapsed() const;
    double ShowLength() const;
    // The close button, the card (a click), as a tap would press them.
    void CloseShowingAd();
    void ClickShowingAd();
    // Loads requested and not yet completed.
    size_t LoadsInFlight() const { return worker.Pending(); }

    void BeginFrame() override;

private:
    friend class FullScreenAd;
    void Submit(double due, std::function<void()> work);
    void StartShow(const std::shared_ptr<FullScreenAd>& ad, std::function<void()> onEarnedReward);
    void AdvanceShow(double now);
    void EndShow();
    LoadOutcome DrawLoad(AdFormat format);
    ShowOutcome DrawShow(AdFormat format);
    double Now() const;
    void OnFocus(bool focused);

    AdSettings settings;
    bool enabled = true;
    std::mt19937_64 generator;
    MainThreadExecutor executor;
    Event<AppState> appStateChanged;
    ListenerId focusListener = 0;
    bool initStarted = false, initialized = false, raiseOnMainThread = false;
    std::vector<InitializationCompletion> initCompletions;
    std::vector<AdapterStatus> adapterStatuses;
    std::array<std::deque<LoadOutcome>, 3> scriptedLoads;
    std::deque<ShowOutcome> scriptedShows;

    // Initialisation and loads not completed yet.
    JobWorker worker;

    // The ad on screen.
    std::shared_ptr<FullScreenAd> showing;
    std::function<void()> showingReward;
    ShowOutcome showingOutcome;
    double showStart = 0;
    bool opened = false, rewarded = false, watched = false;
    std::unique_ptr<AdOverlay> overlay;
};

}  // namespace qf::sdk

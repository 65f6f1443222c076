// The ad SDK stand-in: the job worker completes loads, the main-thread executor hands their
// completions to the game in the frame their latency ends, and the ad on screen runs on the real
// clock (game time stands still while an ad is up).
#include "sdk/ads/AdsService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/DeviceInfo.h"
#include "sdk/ads/AdOverlay.h"

namespace qf::sdk {

namespace {
// Simulates an ad SDK on the engine's unscaled clock. Initialisation and loads become worker jobs
// with a due time; what those jobs post to the executor is run by BeginFrame, which then advances
// the ad on screen. Outcomes come from scripted queues first and otherwise from one seeded
// generator, so the order of calls decides which random numbers a request gets. A single show can
// be active at a time, and its state is set in StartShow, moved on in AdvanceShow and cleared in
// EndShow.
double Uniform(std::mt19937_64& g, double a, double b) {
    // 53 random bits, independent of the standard library's distributions.
    double u = static_cast<double>(g() >> 11) / static_cast<double>(1ull << 53);
    // For a 0.8 to 2.5 range, u = 0.5 gives 1.65. Equal bounds give that bound but still use up
    // one random number.
    return a + (b - a) * u;
}
}  // namespace

std::string_view ToString(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

// ---- the executor ------------------------------------------------------------------------------

// What a load's completion posts is due when the load's latency ends, in the order the loads were
// requested.
void MainThreadExecutor::ExecuteInUpdate(std::function<void()> action) {
    // A post made inside a job inherits the job's due time and order tag, however late the job
    // really ran. Posts from elsewhere take the time of the last drain and a new order number.
    const JobWorker::Running* job = worker ? worker->Current() : nullptr;
    std::lock_guard lock(mutex);
    if (job)
        items.push_back({job->due, job->tag, std::move(action)});
    else
        items.push_back({mainThreadDue, nextOrder++, std::move(action)});
}

size_t MainThreadExecutor::Pending() const {
    std::lock_guard lock(mutex);
    return items.size();
}

void MainThreadExecutor::Drain(double now) {
    {
        std::lock_guard lock(mutex);
        running.clear();
        // Items not yet due stay in front in their old order; the due ones gather at the end,
        // where they can be moved out and erased in one go.
        auto due = std::stable_partition(items.begin(), items.end(), [now](const Item& i) { return i.due > now; });
        std::move(due, items.end(), std::back_inserter(running));
        items.erase(due, items.end());
        mainThreadDue = now;  // what the main thread posts from here on runs next frame
    }
    // Sorted because jobs may post in a different order from their due times. With equal due times
    // the lower order number, the earlier request, goes first.
    std::sort(running.begin(), running.end(),
              [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    // Run after the lock is released, since an action may itself call ExecuteInUpdate, which takes
    // the same mutex. An action must not call Drain, which would clear this list during the loop.
    for (Item& item : running) item.action();
    running.clear();
}

// ---- ads ---------------------------------------------------------------------------------------

FullScreenAd::FullScreenAd(AdsService& service, AdFormat format, std::string unitId)
    : service(&service), format(format), unitId(std::move(unitId)) {}

// shared_from_this needs the ad to be owned by a shared_ptr, as Load creates it.
void FullScreenAd::Show(std::function<void()> onEarnedReward) {
    service->StartShow(shared_from_this(), std::move(onEarnedReward));
}

void FullScreenAd::Destroy() {
    // Sets a flag and nothing more; a show already running is not ended by it.
    destroyed = true;
}

// ---- the service -------------------------------------------------------------------------------

AdsService::AdsService(AdSettings s, JobMode jobs) : settings(std::move(s)), generator(settings.seed), worker(jobs) {
    executor.running.reserve(16);
    // Lets ExecuteInUpdate tell a post made inside a job from one made outside.
    executor.worker = &worker;
    focusListener = AppEvents::OnFocus().AddListener([this](bool focused) { OnFocus(focused); });
}

AdSettings AdsService::Disabled() {
    AdSettings s;
    s.adapters.clear();
    // A negative delay is the mark for disabled that Initialize and Load test. The settings file
    // cannot produce it, as its reader accepts nothing below 0.
    s.initializeSeconds = -1;
    return s;
}

AdsService::~AdsService() {
    // The listener captures this, so it has to be gone before the service is.
    AppEvents::OnFocus().RemoveListener(focusListener);
    overlay.reset();
}

// Creates the service on first use, whereas Find returns null when there is no engine or no
// service yet.
AdsService& AdsService::Of(Engine& engine) {
    if (auto* s = engine.GetService<AdsService>()) return *s;
    return engine.EmplaceService<AdsService>();
}

AdsService* AdsService::Find() {
    return Engine::Exists() ? Engine::Current().GetService<AdsService>() : nullptr;
}

double AdsService::Now() const {
    return Engine::Exists() ? Engine::Current().GetTime().unscaledTime : 0.0;
}

void AdsService::Initialize(InitializationCompletion onComplete) {
    if (settings.initializeSeconds < 0) return;  // disabled: never initialises
    if (initialized) {
        // Even a late caller is answered through the executor, so its completion does not run
        // inside this call.
        executor.ExecuteInUpdate([this, onComplete = std::move(onComplete)] { onComplete(adapterStatuses); });
        return;
    }
    initCompletions.push_back(std::move(onComplete));
    // Calls made while the start is under way wait in the list and share the one start.
    if (initStarted) return;
    initStarted = true;
    for (const AdapterSetting& a : settings.adapters)
        adapterStatuses.push_back({a.className, a.description, a.ready ? AdapterState::Ready : AdapterState::NotReady});
    // Two steps: the job waits out the delay, then the executor sets the state and calls the game
    // during a frame's drain.
    Submit(Now() + settings.initializeSeconds, [this] {
        executor.ExecuteInUpdate([this] {
            initialized = true;
            // Moved to a local list first, so a completion that calls Initialize again cannot
            // disturb the loop. With initialized already set, that call takes the short path
            // above.
            auto completions = std::move(initCompletions);
            for (auto& c : completions) c(adapterStatuses);
        });
    });
}

void AdsService::Load(AdFormat format, const std::string& unitId, LoadCompletion completion) {
    if (settings.initializeSeconds < 0) return;  // disabled: nothing is ever served
    // Drawn before the network check, so an offline load uses up a scripted outcome or random
    // numbers just as an online one does, and keeps its latency.
    LoadOutcome outcome = DrawLoad(format);
    if (DeviceInfo::InternetReachability() == NetworkReachability::NotReachable) {
        outcome.filled = false;
        outcome.error = "Offline";
    }
    std::shared_ptr<FullScreenAd> ad;
    if (outcome.filled) ad = std::make_shared<FullScreenAd>(*this, format, unitId);
    // The completion runs inside the worker's job, not in Drain; game code that needs the main
    // thread has to post its work through the executor.
    Submit(Now() + outcome.latencySeconds, [completion = std::move(completion), ad, outcome] {
        if (ad)
            completion(ad, std::nullopt);
        else
            completion(nullptr, AdFailure{outcome.error});
    });
}

void AdsService::ScriptLoad(AdFormat format, LoadOutcome outcome) {
    scriptedLoads[static_cast<size_t>(format)].push_back(std::move(outcome));
}

// Scripted shows form one queue for all formats, unlike scripted loads, which are queued per
// format.
void AdsService::ScriptShow(ShowOutcome outcome) {
    scriptedShows.push_back(outcome);
}

LoadOutcome AdsService::DrawLoad(AdFormat format) {
    auto& scripted = scriptedLoads[static_cast<size_t>(format)];
    if (!scripted.empty()) {
        LoadOutcome o = std::move(scripted.front());
        scripted.pop_front();
        return o;
    }
    const AdFormatSettings& f = settings.Of(format);
    LoadOutcome o;
    // Latency, fill and error are drawn every time, even when the load fills, so each unscripted
    // load takes three random numbers.
    o.latencySeconds = Uniform(generator, f.minLatencySeconds, f.maxLatencySeconds);
    o.filled = Uniform(generator, 0, 1) < f.fill;
    double total = 0;
    for (auto& [text, weight] : f.errors) total += weight;
    double pick = Uniform(generator, 0, total);
    // The last text is the fallback when the loop picks none, for example when all weights are 0.
    o.error = f.errors.empty() ? "NoFill" : f.errors.back().first;
    // Walks the weights until the pick falls inside one. With InternalError 0.3 and NoFill 0.7, a
    // pick of 0.5 passes the first, leaves 0.2 and lands on NoFill.
    for (auto& [text, weight] : f.errors) {
        if (pick < weight) {
            o.error = text;
            break;
        }
        pick -= weight;
    }
    return o;
}

ShowOutcome AdsService::DrawShow(AdFormat format) {
    if (!scriptedShows.empty()) {
        ShowOutcome o = scriptedShows.front();
        scriptedShows.pop_front();
        return o;
    }
    const AdFormatSettings& f = settings.Of(format);
    ShowOutcome o;
    // One roll decides between the mishaps: with failToOpen 0.02 and earlyClose 0.05, 0.01 fails
    // to open, 0.04 closes early and 0.5 does neither. The closing moment is drawn regardless,
    // which keeps the number of draws fixed.
    double roll = Uniform(generator, 0, 1);
    double at = Uniform(generator, 0, f.showSeconds);
    if (roll < f.failToOpen)
        o.kind = ShowOutcome::Kind::FailToOpen;
    else if (roll < f.failToOpen + f.earlyClose)
        o = {ShowOutcome::Kind::CloseEarly, at};
    return o;
}

// ---- the worker ----------------------------------------------------------------------------------

// Jobs and the main thread's own posts share one order, so equal moments run as they were asked.
void AdsService::Submit(double due, std::function<void()> work) {
    uint64_t order = executor.nextOrder++;
    worker.Submit(due, order, std::move(work));
}

// ---- the frame ---------------------------------------------------------------------------------

void AdsService::BeginFrame() {
    // Read once, so jobs, posts and the show all judge the frame by the same moment.
    const double now = Now();
    worker.RunDue(now);
    executor.Drain(now);
    // Comes after the drain, so a show started by a drained action gets its opening events in the
    // same frame.
    if (showing) AdvanceShow(now);
}

void AdsService::OnFocus(bool focused) {
    appStateChanged.Invoke(focused ? AppState::Foreground : AppState::Background);
}

// ---- the ad on screen --------------------------------------------------------------------------

void AdsService::StartShow(const std::shared_ptr<FullScreenAd>& ad, std::function<void()> onEarnedReward) {
    // Evaluated before the ad is marked as shown below. A second ad requested during a show fails,
    // and the running one carries on.
    const bool usable = ad->CanShowAd() && !showing;
    ShowOutcome outcome = DrawShow(ad->Format());
    ad->shown = true;
    if (!usable || outcome.kind == ShowOutcome::Kind::FailToOpen) {
        // A weak reference, so the pending failure does not keep alive an ad the game has let go.
        std::weak_ptr<FullScreenAd> weak = ad;
        executor.ExecuteInUpdate([weak] {
            if (auto a = weak.lock()) a->OnAdFullScreenContentFailed.Invoke(AdFailure{"InternalError"});
        });
        return;
    }
    // The service shares ownership for the length of the show, so the caller may drop its own
    // reference.
    showing = ad;
    showingReward = std::move(onEarnedReward);
    showingOutcome = outcome;
    showStart = Now();
    opened = rewarded = watched = false;
    overlay = std::make_unique<AdOverlay>(
        ad->Format(), ad->UnitId(), settings.Of(ad->Format()).showSeconds, [this] { CloseShowingAd(); },
        [this] { ClickShowingAd(); });
}

double AdsService::ShowElapsed() const {
    return showing ? Now() - showStart : 0;
}

double AdsService::ShowLength() const {
    return showing ? settings.Of(showing->Format()).showSeconds : 0;
}

void AdsService::AdvanceShow(double now) {
    // Keeps the ad alive through this call, even if a handler ends the show and showing is
    // cleared.
    std::shared_ptr<FullScreenAd> ad = showing;
    if (!opened) {
        opened = true;
        ad->OnAdFullScreenContentOpened.Invoke();
        ad->OnAdImpressionRecorded.Invoke();
        ad->OnAdPaid.Invoke(AdValue{ad->Format() == AdFormat::Rewarded ? 12000 : 4000});
        // A handler may have closed the ad or started another; the rest of this call would then
        // work on the wrong show.
        if (showing != ad) return;
    }
    const double elapsed = now - showStart;
    if (watched && settings.closeWhenWatched) {
        EndShow();  // a frame after the reward, so the reward reaches the game first
        return;
    }
    // Ends without setting watched, so an ad closed early gives no reward.
    if (!watched && showingOutcome.kind == ShowOutcome::Kind::CloseEarly && elapsed >= showingOutcome.closeAtSeconds) {
        EndShow();
        return;
    }
    if (!watched && elapsed >= ShowLength()) {
        watched = true;
        if (ad->Format() == AdFormat::Rewarded && showingReward && !rewarded) {
            // Set before the callback, so the reward is given once per show.
            rewarded = true;
            showingReward();
        }
    }
    // The reward callback may have ended the show, in which case the overlay is gone.
    if (overlay) overlay->Update(elapsed, watched);
}

void AdsService::CloseShowingAd() {
    // Ignored until the opening events have gone out, so the game hears of the opening before the
    // closing. Closing before the watch is complete gives no reward.
    if (showing && opened) EndShow();
}

void AdsService::ClickShowingAd() {
    if (showing && opened) showing->OnAdClicked.Invoke();
}

void AdsService::EndShow() {
    // All show state is cleared before the closed event is raised, so a handler can start the next
    // ad at once. The local pointer keeps this ad alive for its own event.
    std::shared_ptr<FullScreenAd> ad = std::move(showing);
    showing.reset();
    showingReward = {};
    overlay.reset();
    ad->OnAdFullScreenContentClosed.Invoke();
}

}  // namespace qf::sdk

// The consent SDK stand-in: a worker thread runs each request when the frame's real clock reaches
// its latency, forms are dialogs answered by a tap or a scripted answer, and the status is kept in
// the data directory.
#include "sdk/consent/ConsentService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "sdk/consent/ConsentDialog.h"

namespace qf::sdk {

namespace {

// Set on the worker thread while it runs a job: the moment that job was due, so what it starts
// counts its latency from there.
thread_local double workerDue = -1;

// These go into FormError::ErrorCode and tell a caller which step failed: the update, the loading
// or the showing.
constexpr int kOfflineError = 2;
constexpr int kFormLoadError = 3;
constexpr int kFormShowError = 4;

// The inverse of ToString, matched exactly: "Required" is found, "required" is not. A new status
// has to be listed here as well, or LoadState will set aside a file that holds it.
std::optional<ConsentStatus> StatusFromName(std::string_view name) {
    for (ConsentStatus s : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required,
                            ConsentStatus::Obtained})
        if (ToString(s) == name) return s;
    return std::nullopt;
}

}  // namespace

// These names are also what SaveState writes, so renaming one makes stored files unreadable to
// LoadState.
std::string_view ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

// Only queues the request, so it may be called on the worker thread; BeginFrame builds the dialog
// on the main thread. The form holds a plain pointer, so the service must outlive it.
void ConsentForm::Show(FormCompletion onDismissed) { service->RequestShow(ConsentService::FormKind::Consent, std::move(onDismissed)); }

// ---- life --------------------------------------------------------------------------------------

ConsentService::ConsentService(ConsentSettings s, std::filesystem::path dataDirectory) : settings(std::move(s)) {
    // An empty path stays empty, and LoadState and SaveState both take that as memory only.
    if (!dataDirectory.empty()) stateFile = dataDirectory / StateFileName;
    LoadState();
    // The dialogs are UI controls, built in this service's frame phase, where no service may be
    // added any more: the UI is there from the start.
    if (Engine::Exists()) UiSystem::Install(Engine::Current());
    inFlight.reserve(8);
    // Started last, when the members the loop uses exist and the stored status is loaded, which is
    // why LoadState takes no lock.
    worker = std::thread([this] { WorkerLoop(); });
}

ConsentService::~ConsentService() {
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and
        // falling asleep.
        std::lock_guard lock(jobMutex);
        stopping = true;
    }
    jobReady.notify_all();
    // A job already running is finished first; jobs still queued are dropped and their completions
    // are not called.
    worker.join();
    dialog.reset();
}

ConsentService& ConsentService::Of(Engine& engine) {
    if (auto* s = engine.GetService<ConsentService>()) return *s;
    return engine.EmplaceService<ConsentService>();
}

ConsentService* ConsentService::Find() { return Engine::Exists() ? Engine::Current().GetService<ConsentService>() : nullptr; }

// Unscaled time, so a changed time scale in the game does not stretch the latencies.
double ConsentService::Now() const { return Engine::Exists() ? Engine::Current().GetTime().unscaledTime : 0.0; }

// ---- the stored state --------------------------------------------------------------------------

void ConsentService::LoadState() {
    if (stateFile.empty()) return;
    std::error_code ec;
    // No file is the normal first launch: the status stays Unknown and nothing is logged.
    if (!std::filesystem::exists(stateFile, ec)) return;
    std::ifstream in(stateFile, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // With exceptions off, broken text gives a discarded value, which fails the is_object test
    // below.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    std::optional<ConsentStatus> stored;
    // Exactly one field is accepted: {"status":"Obtained"} loads, while the same object with a
    // second field is set aside.
    if (in && doc.is_object() && doc.size() == 1 && doc.contains("status") && doc["status"].is_string())
        stored = StatusFromName(doc["status"].get<std::string>());
    if (stored) {
        status = *stored;
        return;
    }
    // Unreadable: kept aside for a look, and consent is asked again.
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    std::filesystem::path aside = stateFile;
    aside += ".corrupt-" + std::to_string(stamp);
    std::filesystem::rename(stateFile, aside, ec);
    PlatformLog::Error("consent: state " + stateFile.string() + " cannot be read; set aside as " + aside.string() +
                       "; consent is asked again");
    status = ConsentStatus::Unknown;
}

void ConsentService::SaveState() {
    if (stateFile.empty()) return;
    std::error_code ec;
    // Unknown is stored as the absence of a file, which LoadState reads back as Unknown.
    if (status == ConsentStatus::Unknown) {
        std::filesystem::remove(stateFile, ec);
        return;
    }
    // Written whole to a side file, then moved over the old one, so a crash never leaves half a state.
    std::filesystem::path next = stateFile;
    next += ".new";
    {
        // The inner block closes the stream before the rename, so the moved file has its full
        // content.
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"status", std::string(ToString(status))}}.dump() << "\n";
        if (!out) {
            PlatformLog::Error("consent: state " + stateFile.string() + " cannot be written; kept for this run only");
            return;
        }
    }
    std::filesystem::rename(next, stateFile, ec);
    if (ec) PlatformLog::Error("consent: state " + stateFile.string() + " cannot be written: " + ec.message());
}

// ---- the worker thread -------------------------------------------------------------------------

// A job runs on the worker once a frame's clock reaches its due moment; jobs started from the main
// thread run in a later frame, never in the one that started them.
void ConsentService::Submit(double latency, std::function<void()> work) {
    std::lock_guard lock(jobMutex);
    // On the worker the latency counts from the running job's due moment, not from the clock: a
    // job due at 2.0 that submits with 0.5 gets 2.5, however late it really ran.
    double due = (workerDue >= 0 ? workerDue : Now()) + latency;
    // Outside the worker a due moment the frame has already reached is moved to the next double
    // above `now`, so a latency of 0 waits for the clock to advance.
    if (workerDue < 0 && due <= now) due = std::nextafter(now, now + 1);
    Job job{due, std::move(work)};
    // upper_bound places a job behind those with the same due moment, so equal ones run in the
    // order they were submitted.
    auto at = std::upper_bound(jobs.begin(), jobs.end(), job.due, [](double d, const Job& j) { return d < j.due; });
    jobs.insert(at, std::move(job));
    // Listed under the same lock as the queue insert. The entry stays while the job runs, when
    // `jobs` no longer holds it, and that is what WaitForDueJobs watches.
    inFlight.emplace_back(submitted++, due);
    jobReady.notify_one();
}

void ConsentService::WorkerLoop() {
    std::unique_lock lock(jobMutex);
    while (true) {
        // The queue is sorted by due moment, so testing the front is enough.
        jobReady.wait(lock, [this] { return stopping || (!jobs.empty() && jobs.front().due <= now); });
        if (stopping) return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        // Released while the job runs, because the job may call Submit, which takes this same
        // mutex.
        lock.unlock();
        workerDue = job.due;
        job.work();
        workerDue = -1;
        lock.lock();
        ++finished;
        // Erased only after the work, when any follow-up job is already listed, so the waiting
        // frame sees no gap between them. Which of several equal due moments goes makes no
        // difference, as the wait compares only those.
        auto it = std::find_if(inFlight.begin(), inFlight.end(), [&](const auto& j) { return j.second == job.due; });
        if (it != inFlight.end()) inFlight.erase(it);
        jobDone.notify_all();
    }
}

// Every job due by `frameNow` (and whatever those start at once) has run when this returns.
void ConsentService::WaitForDueJobs(double frameNow) {
    std::unique_lock lock(jobMutex);
    now = frameNow;
    jobReady.notify_all();
    jobDone.wait(lock, [&] {
        return std::none_of(inFlight.begin(), inFlight.end(), [&](const auto& j) { return j.second <= frameNow; });
    });
}

// ---- the SDK's operations ----------------------------------------------------------------------

void ConsentService::Update(const ConsentRequestParameters& parameters, FormCompletion onUpdated) {
    {
        std::lock_guard lock(mutex);
        lastParameters = parameters;
        ++updates;
    }
    Submit(settings.latencySeconds, [this, onUpdated = std::move(onUpdated)] {
        if (settings.offline) {
            onUpdated(FormError{kOfflineError, "Offline: the consent information could not be updated"});
            return;
        }
        {
            std::lock_guard lock(mutex);
            // Consent once obtained survives an update. Other states follow the setting, so a
            // stored Required becomes NotRequired when consent is not required.
            if (status != ConsentStatus::Obtained)
                status = settings.consentRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
            SaveState();
        }
        // Called after the lock is released: the callback may ask for the status, and locking this
        // mutex twice on one thread would deadlock.
        onUpdated(std::nullopt);
    });
}

ConsentStatus ConsentService::GetConsentStatus() const {
    std::lock_guard lock(mutex);
    return status;
}

bool ConsentService::IsConsentFormAvailable() const { return settings.formAvailable; }

bool ConsentService::CanRequestAds() const {
    std::lock_guard lock(mutex);
    return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

void ConsentService::LoadConsentForm(FormLoadCompletion onLoaded) {
    Submit(settings.latencySeconds, [this, onLoaded = std::move(onLoaded)] {
        if (!settings.formAvailable || !settings.formLoadError.empty()) {
            // A configured error text takes precedence over the plain message, also when no form
            // is available.
            const std::string message = settings.formLoadError.empty() ? "No form is available" : settings.formLoadError;
            onLoaded(nullptr, FormError{kFormLoadError, message});
            return;
        }
        onLoaded(std::make_shared<ConsentForm>(*this), std::nullopt);
    });
}

void ConsentService::LoadAndShowConsentFormIfRequired(FormCompletion onDismissed) {
    // The status is read at the call, not after the loading, so an Update still under way does not
    // count; call this from its completion.
    if (GetConsentStatus() != ConsentStatus::Required) {
        Submit(0, [onDismissed = std::move(onDismissed)] { onDismissed(std::nullopt); });
        return;
    }
    // Runs on the worker thread. A loading error ends the request through the same callback that a
    // dismissal uses.
    LoadConsentForm([this, onDismissed = std::move(onDismissed)](std::shared_ptr<ConsentForm> form,
                                                                  std::optional<FormError> error) {
        if (error) onDismissed(error);
        else form->Show(onDismissed);
    });
}

// The stored status is not consulted, and there is no loading latency.
void ConsentService::ShowPrivacyOptionsForm(FormCompletion onDismissed) { RequestShow(FormKind::Privacy, std::move(onDismissed)); }

void ConsentService::Reset() {
    std::lock_guard lock(mutex);
    // SaveState removes the file for this status. The recorded parameters and network consents
    // stay.
    status = ConsentStatus::Unknown;
    SaveState();
}

// ---- the mediation networks --------------------------------------------------------------------

void ConsentService::SetCorvanaMetaData(std::string_view key, bool value) {
    std::lock_guard lock(mutex);
    networkConsents.push_back({"Corvana", std::string(key), value});
}

void ConsentService::SetAppLovinHasUserConsent(bool value) {
    std::lock_guard lock(mutex);
    networkConsents.push_back({"AppLovin", "", value});
}

void ConsentService::SetIronSourceConsent(bool value) {
    std::lock_guard lock(mutex);
    networkConsents.push_back({"IronSource", "", value});
}

std::vector<NetworkConsent> ConsentService::NetworkConsents() const {
    std::lock_guard lock(mutex);
    return networkConsents;
}

ConsentRequestParameters ConsentService::LastParameters() const {
    std::lock_guard lock(mutex);
    return lastParameters;
}

int ConsentService::UpdateCount() const {
    std::lock_guard lock(mutex);
    return updates;
}

// ---- forms on screen ---------------------------------------------------------------------------

void ConsentService::RequestShow(FormKind kind, FormCompletion completion) {
    std::lock_guard lock(mutex);
    pendingShows.push_back({kind, std::move(completion)});
}

std::string ConsentService::ShowingForm() const {
    if (!showing) return "";
    return showing->kind == FormKind::Consent ? "consent" : "privacy";
}

void ConsentService::BeginFrame() {
    const double frameNow = Now();
    // Jobs run first, so a form whose loading ends in this frame can be opened in this same frame.
    WaitForDueJobs(frameNow);
    if (!showing) OpenDialog();
    if (showing && answerDue >= 0 && frameNow >= answerDue) {
        // Cleared before answering, and the index moves on, so each scripted answer is used once.
        answerDue = -1;
        Answer(settings.answers[nextAnswer++]);
    }
}

void ConsentService::OpenDialog() {
    {
        std::lock_guard lock(mutex);
        if (pendingShows.empty()) return;
        showing = std::move(pendingShows.front());
        pendingShows.pop_front();
    }
    const bool consent = showing->kind == FormKind::Consent;
    // A tap goes through the same Answer as a scripted reply, so both change the status alike.
    dialog = std::make_unique<ConsentDialog>(consent, [this](std::string_view answer) { Answer(answer); });
    // Opened at 10.0 with answerSeconds 1.5, the form is answered in the first frame at or after
    // 11.5. Once the list is used up, it waits for a tap.
    if (settings.scriptAnswers && nextAnswer < settings.answers.size()) answerDue = Now() + settings.answerSeconds;
}

void ConsentService::Answer(std::string_view answer) {
    // An answer with no form showing is ignored, such as a second one after the form has closed.
    if (!showing) return;
    const bool consent = showing->kind == FormKind::Consent;
    // Ends the form with an error and leaves the status, in memory and on disk, as it was.
    if (answer == "error") {
        CloseDialog(FormError{kFormShowError, "The form could not be shown"});
        return;
    }
    {
        std::lock_guard lock(mutex);
        // On the consent form, every word but "accept" gives Required; on the privacy form, every
        // word but "withdraw" gives Obtained.
        if (consent) status = answer == "accept" ? ConsentStatus::Obtained : ConsentStatus::Required;
        else status = answer == "withdraw" ? ConsentStatus::Required : ConsentStatus::Obtained;
        SaveState();
    }
    CloseDialog(std::nullopt);
}

// The dismissal reaches the caller from the worker thread, like the SDK's own completions.
void ConsentService::CloseDialog(std::optional<FormError> error) {
    // Taken out first, because resetting `showing` destroys the request that holds it.
    FormCompletion completion = std::move(showing->completion);
    showing.reset();
    dialog.reset();
    // Cancels a scripted answer still pending when a tap came first. Its index has not advanced,
    // so it serves the next form.
    answerDue = -1;
    Submit(0, [completion = std::move(completion), error] {
        if (completion) completion(error);
    });
}

}  // namespace qf::sdk

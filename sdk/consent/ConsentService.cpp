// The consent SDK stand-in: the job worker runs each request when the frame's clock reaches its
// latency, forms are dialogs answered by a tap or a scripted answer, and the status is kept in
// the data directory.
#include "sdk/consent/ConsentService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PersistentStorage.h"
#include "engine/ui/UiSystem.h"
#include "sdk/consent/ConsentDialog.h"

namespace qf::sdk {

namespace {

// These go out as FormError::ErrorCode: 2 from an offline Update, 3 from LoadConsentForm, 4 when a
// form is answered with "error".
constexpr int kOfflineError = 2;
constexpr int kFormLoadError = 3;
constexpr int kFormShowError = 4;

// Inverts ToString by trying each status, with an exact match: "obtained" gives nothing. A new
// status must be added to this list too, or a state file holding it is set aside as damaged at the
// next launch.
std::optional<ConsentStatus> StatusFromName(std::string_view name) {
    for (ConsentStatus s :
         {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required, ConsentStatus::Obtained})
        if (ToString(s) == name) return s;
    return std::nullopt;
}

}  // namespace

// These names are also the stored format, since SaveState writes them and LoadState compares
// against them. Renaming one makes existing state files unreadable.
std::string_view ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "Unknown";
}

// Only queues the request, so a loader's completion may call it on the worker thread; the dialog
// is built later by BeginFrame. The form keeps a plain pointer, so the service must outlive it.
void ConsentForm::Show(FormCompletion onDismissed) {
    service->RequestShow(ConsentService::FormKind::Consent, std::move(onDismissed));
}

// ---- life --------------------------------------------------------------------------------------

ConsentService::ConsentService(ConsentSettings s, const std::filesystem::path& dataDirectory, JobMode jobs)
    : settings(std::move(s)), worker(jobs) {
    if (!dataDirectory.empty()) stateFile = dataDirectory / StateFileName;
    LoadState();
    // The dialogs are UI controls, built in this service's frame phase, where no service may be
    // added any more: the UI is there from the start.
    if (Engine::Exists()) UiSystem::Install(Engine::Current());
}

ConsentService::~ConsentService() {
    dialog.reset();
}

// A service created here gets the constructor's defaults, including an empty data directory, so
// its status lasts for this run only.
ConsentService& ConsentService::Of(Engine& engine) {
    if (auto* s = engine.GetService<ConsentService>()) return *s;
    return engine.EmplaceService<ConsentService>();
}

ConsentService* ConsentService::Find() {
    return Engine::Exists() ? Engine::Current().GetService<ConsentService>() : nullptr;
}

// Unscaled time keeps latencies and scripted answers running while the game's time scale is
// changed. Without an engine the clock stands at 0.
double ConsentService::Now() const {
    return Engine::Exists() ? Engine::Current().GetTime().unscaledTime : 0.0;
}

// ---- the stored state --------------------------------------------------------------------------

void ConsentService::LoadState() {
    if (stateFile.empty()) return;
    std::error_code ec;
    // No file is the normal first launch: the status stays Unknown and nothing is marked as
    // damaged.
    if (!std::filesystem::exists(stateFile, ec)) return;
    std::ifstream in(stateFile, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // With exceptions turned off, bad text gives a discarded value, which is not an object and so
    // fails the test below.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    std::optional<ConsentStatus> stored;
    // The file must hold exactly one field: {"status":"Obtained"} is taken, while the same with a
    // second field is treated as damaged.
    if (in && doc.is_object() && doc.size() == 1 && doc.contains("status") && doc["status"].is_string())
        stored = StatusFromName(doc["status"].get<std::string>());
    if (stored) {
        status = *stored;
        return;
    }
    // Unreadable: kept aside for a look, under a name no earlier copy has, and consent is asked again.
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::filesystem::path base = stateFile;
    base += ".corrupt-" + std::to_string(stamp);
    std::filesystem::path aside = base;
    // If the name ending in .corrupt-500 is taken, the next tries end in .corrupt-500-2 and
    // .corrupt-500-3.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = base;
        aside += "-" + std::to_string(n);
    }
    std::filesystem::rename(stateFile, aside, ec);
    if (ec)
        PlatformLog::Error("consent: state " + stateFile.string() + " cannot be read, nor set aside (" + ec.message() +
                           "); consent is asked again");
    else
        PlatformLog::Error("consent: state " + stateFile.string() + " cannot be read; set aside as " + aside.string() +
                           "; consent is asked again");
    status = ConsentStatus::Unknown;
    stateDamaged = true;
}

// Reads `status` and rewrites one fixed file, and it is called from the worker as well as the main
// thread. The caller's lock keeps two saves from mixing.
void ConsentService::SaveState() {
    if (stateFile.empty()) return;
    std::error_code ec;
    // Unknown is stored as the absence of a file, which LoadState reads back as Unknown.
    if (status == ConsentStatus::Unknown) {
        if (std::filesystem::remove(stateFile, ec)) PersistentStorage::Written();
        return;
    }
    // Written whole to a side file, then moved over the old one, so a crash never leaves half a state.
    std::filesystem::path next = stateFile;
    next += ".new";
    {
        // The inner scope closes the stream, so its buffer is flushed before the rename moves the
        // file.
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"status", std::string(ToString(status))}}.dump() << "\n";
        if (!out) {
            PlatformLog::Error("consent: state " + stateFile.string() + " cannot be written; kept for this run only");
            return;
        }
    }
    std::filesystem::rename(next, stateFile, ec);
    if (ec)
        PlatformLog::Error("consent: state " + stateFile.string() + " cannot be written: " + ec.message());
    else
        PersistentStorage::Written();
}

// ---- the worker ----------------------------------------------------------------------------------

// What a job starts counts its latency from the moment that job was due; what the main thread
// starts runs in a later frame, never in the one that started it.
void ConsentService::Submit(double latency, std::function<void()> work) {
    // Inside a job, time counts from that job's due moment and not from the frame that ran it. A
    // job due at 10.0 that submits with latency 0.5 gives 10.5, even if the frame came at 10.2, so
    // frame rate does not shift a chain.
    const JobWorker::Running* job = worker.Current();
    double due = (job ? job->due : Now()) + latency;
    const double frame = now.load();
    // With latency 0 on the main thread, `due` equals the frame's clock. The next double above it
    // is the smallest step that puts the job past this frame.
    if (!job && due <= frame) due = std::nextafter(frame, frame + 1);
    worker.Submit(due, 0, std::move(work));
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
            // Consent already given survives an update, even when the settings say none is
            // required. The other statuses are decided anew from the settings.
            if (status != ConsentStatus::Obtained)
                status = settings.consentRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
            SaveState();
        }
        // Called after the lock is released: the mutex is not recursive, and a completion that
        // asks for the status would otherwise deadlock.
        onUpdated(std::nullopt);
    });
}

ConsentStatus ConsentService::GetConsentStatus() const {
    std::lock_guard lock(mutex);
    return status;
}

bool ConsentService::IsConsentFormAvailable() const {
    return settings.formAvailable;
}

bool ConsentService::CanRequestAds() const {
    std::lock_guard lock(mutex);
    // Unknown blocks ads until an update finishes, but a stored Obtained or NotRequired allows
    // them from launch.
    return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

// A set `formLoadError` fails the load even while IsConsentFormAvailable answers true, so the two
// cases can be tried apart. Its text wins over the standard message.
void ConsentService::LoadConsentForm(FormLoadCompletion onLoaded) {
    Submit(settings.latencySeconds, [this, onLoaded = std::move(onLoaded)] {
        if (!settings.formAvailable || !settings.formLoadError.empty()) {
            const std::string message =
                settings.formLoadError.empty() ? "No form is available" : settings.formLoadError;
            onLoaded(nullptr, FormError{kFormLoadError, message});
            return;
        }
        onLoaded(std::make_shared<ConsentForm>(*this), std::nullopt);
    });
}

// The status is read at the call and not again after the load, so call this once an update has
// completed. A load error reaches `onDismissed` as the form's own error.
void ConsentService::LoadAndShowConsentFormIfRequired(FormCompletion onDismissed) {
    if (GetConsentStatus() != ConsentStatus::Required) {
        // Goes through the worker instead of calling back directly, so the caller is answered the
        // same way whether or not a form was needed.
        Submit(0, [onDismissed = std::move(onDismissed)] { onDismissed(std::nullopt); });
        return;
    }
    LoadConsentForm([onDismissed = std::move(onDismissed)](const std::shared_ptr<ConsentForm>& form,
                                                           const std::optional<FormError>& error) {
        if (error)
            onDismissed(error);
        else
            form->Show(onDismissed);
    });
}

void ConsentService::ShowPrivacyOptionsForm(FormCompletion onDismissed) {
    RequestShow(FormKind::Privacy, std::move(onDismissed));
}

// Jobs already queued are not cancelled: an Update still waiting will set and save a status again.
// An open dialog and the recorded network consents also stay.
void ConsentService::Reset() {
    std::lock_guard lock(mutex);
    status = ConsentStatus::Unknown;
    SaveState();
}

// ---- the mediation networks --------------------------------------------------------------------

void ConsentService::SetCorvanaMetaData(std::string_view key, bool value) {
    std::lock_guard lock(mutex);
    // Calls are appended, not merged, so setting the same key twice leaves two entries in call
    // order.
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
    // Requests wait in order and one form shows at a time; a second request opens after the first
    // is answered.
    std::lock_guard lock(mutex);
    pendingShows.push_back({kind, std::move(completion)});
}

std::string ConsentService::ShowingForm() const {
    if (!showing) return "";
    return showing->kind == FormKind::Consent ? "consent" : "privacy";
}

// The clock is published first because Submit compares against it. Jobs run before OpenDialog, so
// a form they request can open in this same frame. With an answer delay of 0 it is also answered
// in this frame.
void ConsentService::BeginFrame() {
    const double frameNow = Now();
    now = frameNow;
    worker.RunDue(frameNow);
    if (!showing) OpenDialog();
    if (showing && answerDue >= 0 && frameNow >= answerDue) {
        // One scripted answer is used per form. A tap that comes first clears `answerDue` without
        // using one up, so the next form gets that answer.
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
    dialog = std::make_unique<ConsentDialog>(consent, [this](std::string_view answer) { Answer(answer); });
    // When the script has run out, `answerDue` stays at -1 and the form waits for a tap.
    if (settings.scriptAnswers && nextAnswer < settings.answers.size()) answerDue = Now() + settings.answerSeconds;
}

void ConsentService::Answer(std::string_view answer) {
    // A press that arrives after the form closed is ignored.
    if (!showing) return;
    const bool consent = showing->kind == FormKind::Consent;
    // A failed form leaves both the status and the stored file as they were.
    if (answer == "error") {
        CloseDialog(FormError{kFormShowError, "The form could not be shown"});
        return;
    }
    {
        std::lock_guard lock(mutex);
        // Anything but "accept" counts as a refusal here, so a scripted "keep" on the consent form
        // gives Required.
        if (consent)
            status = answer == "accept" ? ConsentStatus::Obtained : ConsentStatus::Required;
        else
            status = answer == "withdraw" ? ConsentStatus::Required : ConsentStatus::Obtained;
        SaveState();
    }
    CloseDialog(std::nullopt);
}

// The dismissal reaches the caller from the worker thread, like the SDK's own completions.
void ConsentService::CloseDialog(const std::optional<FormError>& error) {
    // Taken out before `showing` is reset, which would destroy it.
    FormCompletion completion = std::move(showing->completion);
    showing.reset();
    dialog.reset();
    answerDue = -1;
    Submit(0, [completion = std::move(completion), error] {
        if (completion) completion(error);
    });
}

}  // namespace qf::sdk

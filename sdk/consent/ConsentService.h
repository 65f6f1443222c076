// The consent SDK stand-in: a consent-information update (with debug geography, test device ids
// and the under-age tag), the consent status, form availability, whether ads may be requested,
// loading and showing the consent form, load-and-show-if-required, the privacy-options form and
// a reset; and the mediation networks' consent setters, recorded.
//
// Like the real SDK it completes requests on a worker (sdk/jobs/JobWorker.h), so a caller must
// hand results to its main thread itself. A completion is stamped with the moment its latency
// ends and has run by the first frame whose clock reaches that moment, so a run repeats exactly.
// Forms are dialogs of UI controls ("ConsentAccept", "ConsentRefuse", "PrivacyKeep",
// "PrivacyWithdraw"), answered by a tap or, headless, by the settings' scripted answers. The
// status is kept in consent_state.json in the data directory.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "sdk/consent/ConsentSettings.h"
#include "sdk/jobs/JobWorker.h"

namespace qf {
class Engine;
}

namespace qf::sdk {

class ConsentDialog;

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
std::string_view ToString(ConsentStatus status);  // "Unknown", "NotRequired", "Required", "Obtained"

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

using FormCompletion = std::function<void(std::optional<FormError> error)>;

class ConsentService;

// A loaded consent form; shown once.
class ConsentForm {
public:
    explicit ConsentForm(ConsentService& service) : service(&service) {}
    void Show(FormCompletion onDismissed);

private:
    ConsentService* service;
};

using FormLoadCompletion = std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)>;

// One consent value passed to a mediation network.
struct NetworkConsent {
    std::string network;  // "Corvana", "AppLovin", "IronSource"
    std::string key;      // the metadata key, or empty for a plain consent setter
    bool value = false;
};

class ConsentService : public EngineSystem {
public:
    // `dataDirectory` holds the stored state; an empty path keeps it in memory only.
    explicit ConsentService(ConsentSettings settings = {}, const std::filesystem::path& dataDirectory = {},
                            JobMode jobs = DefaultJobMode());
    ~ConsentService() override;

    // The service of this engine (created with default settings when the program set none up),
    // or of the running engine; Find answers null when there is none.
    static ConsentService& Of(Engine& engine);
    static ConsentService* Find();

    // ---- the consent SDK's operations (callable from any thread) --------------------------------
    // Completes on the worker thread after the latency; offline it fails and leaves the status.
    void Update(const ConsentRequestParameters& parameters, FormCompletion onUpdated);
    ConsentStatus GetConsentStatus() const;
    bool IsConsentFormAvailable() const;
    // Consent obtained or not required.
    bool CanRequestAds() const;
    void LoadConsentForm(FormLoadCompletion onLoaded);
    // Loads and shows the consent form when the status is Required; otherwise completes at once.
    void LoadAndShowConsentFormIfRequired(FormCompletion onDismissed);
    void ShowPrivacyOptionsForm(FormCompletion onDismissed);
    // Forgets the stored consent: the status is Unknown again.
    void Reset();
    // The stored state was damaged and set aside at start: consent must be asked for again this
    // launch, whatever the game remembers of an earlier answer.
    bool StateWasDamaged() const { return stateDamaged; }

    // ---- the mediation networks' consent setters -------------------------------------------------
    void SetCorvanaMetaData(std::string_view key, bool value);
    void SetAppLovinHasUserConsent(bool value);
    void SetIronSourceConsent(bool value);
    std::vector<NetworkConsent> NetworkConsents() const;

    // ---- for tests and tools ----------------------------------------------------------------
    const ConsentSettings& Settings() const { return settings; }
    // The parameters of the latest information update.
    ConsentRequestParameters LastParameters() const;
    int UpdateCount() const;
    // The dialog on screen: "" when none, else "consent" or "privacy".
    std::string ShowingForm() const;
    // What a tap on the dialog's buttons does.
    void Answer(std::string_view answer);
    static constexpr const char* StateFileName = "consent_state.json";

    void BeginFrame() override;

private:
    friend class ConsentForm;
    enum class FormKind { Consent, Privacy };
    struct PendingShow {
        FormKind kind;
        FormCompletion completion;
    };
    void Submit(double latency, std::function<void()> work);
    void RequestShow(FormKind kind, FormCompletion completion);
    void OpenDialog();
    void CloseDialog(const std::optional<FormError>& error);
    double Now() const;
    void LoadState();
    void SaveState();  // with `mutex` held

    ConsentSettings settings;
    std::filesystem::path stateFile;
    bool stateDamaged = false;

    mutable std::mutex mutex;  // guards everything below up to the worker
    ConsentStatus status = ConsentStatus::Unknown;
    ConsentRequestParameters lastParameters;
    int updates = 0;
    std::vector<NetworkConsent> networkConsents;
    std::deque<PendingShow> pendingShows;

    std::atomic<double> now = 0;  // the frame's clock, as last seen on the main thread
    JobWorker worker;

    // The dialog on screen (main thread only).
    std::optional<PendingShow> showing;
    std::unique_ptr<ConsentDialog> dialog;
    size_t nextAnswer = 0;
    double answerDue = -1;
};

}  // namespace qf::sdk

// The consent flow on the consent SDK. The SDK completes on its own thread: its callbacks only
// log, call the SDK and leave a result under the lock; Update hands it to game code.
#include "game/ads/UMPConsentManager.h"

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/ads/MediationConsent.h"

namespace quiverfall {

void UMPConsentManager::Reflect(qf::TypeBuilder<UMPConsentManager>& t) {
    t.Field("testDeviceHashedIds", &UMPConsentManager::testDeviceHashedIds)
        .Method("GetConsent", &UMPConsentManager::GetConsent);
}

namespace {

using qf::PlatformLog;
using qf::sdk::ConsentStatus;
using qf::sdk::FormError;

std::string ErrorText(const FormError& e) {
    return "errorCode : " + std::to_string(e.ErrorCode) + ", message : " + e.Message;
}

}  // namespace

// These listeners stay registered from one delivery to the next until they are removed by id,
// unlike the consent-updated ones, which Update clears.
qf::ListenerId UMPConsentManager::AddConsentCallback(std::function<void(int)> callback) {
    return consentCallback.AddListener(std::move(callback));
}
void UMPConsentManager::RemoveConsentCallback(qf::ListenerId id) {
    consentCallback.RemoveListener(id);
}
qf::ListenerId UMPConsentManager::AddConsentUpdatedCallback(std::function<void(int)> callback) {
    return consentUpdatedCallback.AddListener(std::move(callback));
}
void UMPConsentManager::RemoveConsentUpdatedCallback(qf::ListenerId id) {
    consentUpdatedCallback.RemoveListener(id);
}

void UMPConsentManager::Awake() {
    // The first manager stays and survives scene loads; a later one destroys its own game object
    // and leaves Instance alone.
    if (Instance && Instance.Get() != this) {
        qf::Engine::Current().Destroy(gameObject);
        return;
    }
    Instance = this;
    qf::Engine::Current().DontDestroyOnLoad(gameObject);
}

// Every SDK callback holds its own copy of this shared flag, so the flag outlives the component.
// Once it is false, a late callback returns without calling a member.
void UMPConsentManager::OnDestroy() {
    *alive = false;
}

qf::sdk::ConsentService& UMPConsentManager::Sdk() {
    return qf::sdk::ConsentService::Of(qf::Engine::Current());
}

// ---- results, handed over on the main thread -----------------------------------------------------

void UMPConsentManager::Deliver(int value) {
    // The value and its flag change under one lock, so Update can't see one without the other.
    // There is a single slot: if 0 and then 3 arrive before the next Update, listeners get only 3.
    std::lock_guard lock(resultLock);
    _consentValue = value;
    canInvokeCallback = true;
}

void UMPConsentManager::Update() {
    // Results are copied out and their slots reset under the lock, but listeners run after it is
    // released. A listener may call WihtdrawConsent, which takes the same lock.
    bool startUp = false, withdrawal = false;
    int startValue = -1, withdrawResult = -1;
    {
        std::lock_guard lock(resultLock);
        if (canInvokeCallback) {
            canInvokeCallback = false;
            startUp = true;
            startValue = _consentValue;
            _consentValue = -1;
        }
        if (canInvokeWithdrawCallback) {
            canInvokeWithdrawCallback = false;
            withdrawal = true;
            withdrawResult = withdrawValue;
            withdrawValue = -1;
        }
    }
    // -1 means that no result is held, so it is never passed to listeners here.
    if (startUp && startValue != -1) consentCallback.Invoke(startValue);
    if (withdrawal && withdrawResult != -1) {
        // The list is copied and emptied before the call, so each listener hears one withdrawal,
        // and one that registers again from inside its callback is kept for the next.
        qf::Event<int> callback = consentUpdatedCallback;
        consentUpdatedCallback.RemoveAllListeners();
        callback.Invoke(withdrawResult);
    }
    // The networks hear the outcome again whenever a flow or a withdrawal has ended.
    if (startUp || withdrawal) MediationConsent::OutcomeChanged();
}

// ---- the start-up flow -----------------------------------------------------------------------

bool UMPConsentManager::MustAskAgain() {
    // CCPAHandler asks this at start-up: a damaged state makes it request consent even though an
    // earlier answer is remembered.
    return Sdk().StateWasDamaged();
}
// CCPAHandler's answer timeout stands still while this is true, so a player reading the form is
// not cut off.
bool UMPConsentManager::IsFormShowing() {
    return !Sdk().ShowingForm().empty();
}

// Starts a chain of SDK callbacks: information update, then form load and form display if needed.
// Each way out of the start-up chain that ends in Deliver reaches the listeners at the next
// Update.
void UMPConsentManager::GetConsent() {
    PlatformLog::Info("ZQ >> GetConsent");
    qf::sdk::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.consentDebugSettings.debugGeography = qf::sdk::DebugGeography::EEA;
    request.consentDebugSettings.testDeviceHashedIds = testDeviceHashedIds;
    Sdk().Update(request, [this, alive = alive](const std::optional<FormError>& error) {
        if (*alive) OnConsentInfoUpdated(error);
    });
}

void UMPConsentManager::OnConsentInfoUpdated(std::optional<FormError> error) {
    qf::sdk::ConsentService& sdk = Sdk();
    if (error) {
        PlatformLog::Info("ZQ >> OnConsentInfoUpdated, error: " + error->Message);
        // A failure is delivered as 0 instead of being dropped, because the splash screen waits
        // for some value and accepts any.
        Deliver(0);
        return;
    }
    const ConsentStatus status = sdk.GetConsentStatus();
    PlatformLog::Info("ZQ >> OnConsentInfoUpdated, status: " + std::string(qf::sdk::ToString(status)));
    if (status == ConsentStatus::Unknown || status == ConsentStatus::Required) {
        // The status is still open here; with no form to show there is nothing to ask the player,
        // so the flow ends with 0.
        if (sdk.IsConsentFormAvailable())
            LoadConsentForm();
        else
            Deliver(0);
        return;
    }
    // Neither Unknown nor Required gets this far. The result is 3 whenever ads may be requested,
    // otherwise the status's own number.
    Deliver(sdk.CanRequestAds() ? 3 : static_cast<int>(status));
}

// Used by both the start-up flow and the withdrawal; OnLoadFormCallback tells them apart by the
// consent status.
void UMPConsentManager::LoadConsentForm() {
    PlatformLog::Info("ZQ >> LoadConsentForm");
    Sdk().LoadConsentForm(
        [this, alive = alive](std::shared_ptr<qf::sdk::ConsentForm> form, const std::optional<FormError>& error) {
            if (*alive) OnLoadFormCallback(std::move(form), error);
        });
}

void UMPConsentManager::OnLoadFormCallback(std::shared_ptr<qf::sdk::ConsentForm> form,
                                           const std::optional<FormError>& error) {
    PlatformLog::Info("ZQ >> OnLoadFormCallback");
    if (error) {
        PlatformLog::Error("ZQ >> OnLoadFormCallback " + ErrorText(*error));
        Deliver(0);
        return;
    }
    // Kept in a member so that the form still exists while it is on screen, after this callback
    // has returned.
    _consentForm = std::move(form);
    const ConsentStatus status = Sdk().GetConsentStatus();
    // The status is read afresh after the load. Required shows the consent form, whose result goes
    // through Deliver; Obtained, the state a withdrawal starts from, shows the privacy options,
    // whose result goes to withdrawValue.
    if (status == ConsentStatus::Required) {
        _consentForm->Show([this, alive = alive](const std::optional<FormError>& e) {
            if (*alive) OnFormDismissed(e);
        });
    } else if (status == ConsentStatus::Obtained) {
        Sdk().ShowPrivacyOptionsForm([this, alive = alive](const std::optional<FormError>& e) {
            if (*alive) OnPrivacyFormDismissed(e);
        });
    } else {
        Deliver(static_cast<int>(status));
    }
}

void UMPConsentManager::OnFormDismissed(std::optional<FormError> error) {
    PlatformLog::Info("ZQ >> OnFormDismissed");
    if (error) {
        PlatformLog::Info("ZQ >> OnFormDismissed " + ErrorText(*error));
        Deliver(0);
        return;
    }
    // Read only after the form has closed, so the value reflects what the player chose in it.
    Deliver(static_cast<int>(Sdk().GetConsentStatus()));
}

// ---- withdrawal ----------------------------------------------------------------------------------

void UMPConsentManager::WihtdrawConsent(std::function<void(int)> callback) {
    qf::sdk::ConsentService& sdk = Sdk();
    const ConsentStatus status = sdk.GetConsentStatus();
    PlatformLog::Info("ZQ >> WihtdrawConsent, status : " + std::string(qf::sdk::ToString(status)));
    if (status == ConsentStatus::Obtained) {
        // Only the latest caller is told: this drops earlier callbacks, including those added
        // through AddConsentUpdatedCallback. An empty function is not added, since invoking one
        // would throw.
        consentUpdatedCallback.RemoveAllListeners();
        if (callback) consentUpdatedCallback.AddListener(std::move(callback));
        sdk.LoadAndShowConsentFormIfRequired([this, alive = alive](const std::optional<FormError>& e) {
            if (*alive) OnWithdrawFormDismissed(e);
        });
        return;
    }
    PlatformLog::Info("ZQ >> consent not provided, no need to revoke.");
    int pending = -1;
    {
        // With nothing to withdraw, the callback runs before this method returns, not from Update.
        // It gets the start-up result not yet handed over, or -1 if none is waiting; the lock is
        // released first.
        std::lock_guard lock(resultLock);
        pending = _consentValue;
    }
    if (callback) callback(pending);
}

void UMPConsentManager::OnWithdrawFormDismissed(std::optional<FormError> error) {
    PlatformLog::Info("ZQ >> OnWithdrawFormDismissed");
    if (error) {
        PlatformLog::Error("ZQ >> OnWithdrawFormDismissed " + ErrorText(*error));
        return;
    }
    // Prefers a newly loaded form; without one it goes straight to the privacy options. Both can
    // end in OnPrivacyFormDismissed, which queues the withdrawal result.
    if (Sdk().IsConsentFormAvailable()) {
        LoadConsentForm();
        return;
    }
    Sdk().ShowPrivacyOptionsForm([this, alive = alive](const std::optional<FormError>& e) {
        if (*alive) OnPrivacyFormDismissed(e);
    });
}

void UMPConsentManager::OnPrivacyFormDismissed(std::optional<FormError> error) {
    PlatformLog::Info("ZQ >> OnPrivacyFormDismissed");
    // An error queues no result, so Update does not run the withdrawal callback for it.
    if (error) {
        PlatformLog::Error("ZQ >> OnPrivacyFormDismissed " + ErrorText(*error));
        return;
    }
    // Same hand-over as Deliver but with its own slot and flag, so a start-up result and a
    // withdrawal result can wait side by side for one Update.
    std::lock_guard lock(resultLock);
    withdrawValue = static_cast<int>(Sdk().GetConsentStatus());
    canInvokeWithdrawCallback = true;
}

// This overload only resets the SDK's consent state; it shows no form and queues no result for
// Update.
void UMPConsentManager::WihtdrawConsent() {
    Sdk().Reset();
}

}  // namespace quiverfall

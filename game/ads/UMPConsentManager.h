// The consent manager: wraps the consent SDK for the whole process. It asks for consent (the
// start-up flow), reopens the privacy options for a withdrawal, and hands every result the SDK
// reports, on whatever thread, to game code on the main thread in the next frame.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "sdk/consent/ConsentService.h"

namespace quiverfall {

class UMPConsentManager : public qf::Component {
    QF_COMPONENT(UMPConsentManager)
public:
    UMPConsentManager() = default;
    UMPConsentManager(const UMPConsentManager& other)
        : qf::Component(other), testDeviceHashedIds(other.testDeviceHashedIds) {}

    static void Reflect(qf::TypeBuilder<UMPConsentManager>& t);

    static inline qf::Handle<UMPConsentManager> Instance;
    // The consent value of the start-up flow: 0 for an error or no form, else the SDK's status
    // (1 not required, 2 required, 3 obtained; 3 whenever ads may be requested).
    static inline qf::Event<int> consentCallback;
    // The final value of a withdrawal; cleared once called.
    static inline qf::Event<int> consentUpdatedCallback;
    static qf::ListenerId AddConsentCallback(std::function<void(int)> callback);
    static void RemoveConsentCallback(qf::ListenerId id);
    static qf::ListenerId AddConsentUpdatedCallback(std::function<void(int)> callback);
    static void RemoveConsentUpdatedCallback(qf::ListenerId id);

    // Hashed ids of the studio's test devices: only they see the debug geography.
    std::vector<std::string> testDeviceHashedIds;

    std::shared_ptr<qf::sdk::ConsentForm> _consentForm;
    // A result waits to be delivered; both are written by the SDK's thread under `resultLock`.
    bool canInvokeCallback = false;
    bool canInvokeWithdrawCallback = false;
    int32_t _consentValue = -1;  // the start-up result to deliver; -1 means none

    // Starts the consent flow.
    void GetConsent();
    // Consent must be asked for this launch even after an earlier launch's answer: the SDK found
    // its stored state damaged.
    bool MustAskAgain();
    // A consent or privacy form is on screen, waiting for the player.
    bool IsFormShowing();
    // Reopens the privacy options; `callback` receives the final consent value (at once with the
    // pending start-up value, -1 when none, if consent was never obtained).
    void WihtdrawConsent(std::function<void(int)> callback);
    // Resets the SDK's stored consent (no caller in the game).
    void WihtdrawConsent();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    qf::sdk::ConsentService& Sdk();
    void OnConsentInfoUpdated(std::optional<qf::sdk::FormError> error);
    void LoadConsentForm();
    void OnLoadFormCallback(std::shared_ptr<qf::sdk::ConsentForm> form, const std::optional<qf::sdk::FormError>& error);
    void OnFormDismissed(std::optional<qf::sdk::FormError> error);
    void OnWithdrawFormDismissed(std::optional<qf::sdk::FormError> error);
    void OnPrivacyFormDismissed(std::optional<qf::sdk::FormError> error);
    void Deliver(int value);

    std::mutex resultLock;
    // A withdrawal's result, apart from the start-up one, so both reach the game when they
    // arrive in the same frame.
    int32_t withdrawValue = -1;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace quiverfall

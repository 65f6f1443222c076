// The start-up consent step of the splash screen: one second after start it asks for consent,
// unless the flow completed on an earlier launch, and then reveals the splash items. The
// outcome is remembered under "CCPA", so later launches skip the request. A consent service that
// does not answer within a few seconds (a form waiting for the player aside) lets the splash go
// on unanswered, and the next launch asks again.
#pragma once

#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace quiverfall {

class CCPAHandler : public qf::Component {
    QF_COMPONENT(CCPAHandler)
public:
    CCPAHandler() = default;
    CCPAHandler(const CCPAHandler& other) : qf::Component(other), splashItems(other.splashItems) {}

    static void Reflect(qf::TypeBuilder<CCPAHandler>& t);

    static inline qf::Handle<CCPAHandler> Instance;
    // Revealed one by one once consent is settled; emptied then, so a second reveal does nothing.
    std::vector<qf::Handle<qf::GameObject>> splashItems;

    // The consent step is over: the splash items are revealed, or there is no consent step.
    static bool ConsentStepDone();

    void ConsentCallback(int value);
    // "CCPA" = 1 or 0.
    void SetCCPAStatus(bool value);
    // The flow completed on an earlier launch ("CCPA" is 1; a value of another type is absent).
    bool CheckCCPAStatus() const;
    void ShowSplashItems();
    void ShowCCPAPopup() {}
    void ShowConsentWithdrawPopup() {}
    void CheckForATT() {}
    void SetTargetFrameRate() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    qf::Routine StartUp();
    qf::Routine BoundConsentStep();
    qf::Routine Reveal();
    qf::Routine RevealItems();
    qf::ListenerId listener = 0;
    bool subscribed = false;
    bool revealing = false;
    bool revealed = false;
    bool answered = false;
};

}  // namespace quiverfall

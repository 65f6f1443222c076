// The splash screen's consent step and reveal.
#include "game/ads/CCPAHandler.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "game/ads/UMPConsentManager.h"

namespace quiverfall {

void CCPAHandler::Reflect(qf::TypeBuilder<CCPAHandler>& t) {
    t.Field("splashItems", &CCPAHandler::splashItems).Method("ShowSplashItems", &CCPAHandler::ShowSplashItems);
}

namespace {
constexpr const char* kCCPA = "CCPA";
// Real seconds the consent service may take to answer; a form on screen, waiting for the player,
// does not count. Past them the menu opens unanswered, and the next launch asks again.
constexpr double kConsentAnswerSeconds = 5;
}  // namespace

bool CCPAHandler::ConsentStepDone() {
    CCPAHandler* handler = Instance.Get();
    return !handler || handler->revealed;
}

void CCPAHandler::Awake() {
    if (Instance && Instance.Get() != this) {
        qf::Engine::Current().Destroy(gameObject);
        return;
    }
    Instance = this;
}

void CCPAHandler::OnEnable() {
    if (subscribed || Instance.Get() != this) return;
    subscribed = true;
    listener = UMPConsentManager::AddConsentCallback([this](int value) { ConsentCallback(value); });
}

void CCPAHandler::OnDisable() {
    if (!subscribed) return;
    subscribed = false;
    UMPConsentManager::RemoveConsentCallback(listener);
}

void CCPAHandler::Start() {
    StartRoutine(StartUp());
}

qf::Routine CCPAHandler::StartUp() {
    co_await qf::WaitForSecondsRealtime(1);
    UMPConsentManager* consent = UMPConsentManager::Instance.Get();
    // "CCPA" remembers an earlier answer, but a damaged consent state has lost it: ask again.
    if (CheckCCPAStatus() && !(consent && consent->MustAskAgain())) {
        StartRoutine(Reveal());
    } else if (consent) {
        consent->GetConsent();
        StartRoutine(BoundConsentStep());
    } else {
        // Without a consent manager nothing would ever answer: the splash must not stall.
        qf::PlatformLog::Error("CCPAHandler: no consent manager; the splash is revealed without asking");
        StartRoutine(Reveal());
    }
}

qf::Routine CCPAHandler::BoundConsentStep() {
    double waited = 0;
    while (!answered && waited < kConsentAnswerSeconds) {
        co_await qf::NextFrame();
        UMPConsentManager* consent = UMPConsentManager::Instance.Get();
        if (!consent || !consent->IsFormShowing()) waited += qf::Time::UnscaledDeltaTime();
    }
    if (answered) co_return;
    qf::PlatformLog::Error("CCPAHandler: the consent service did not answer within " +
                           std::to_string(static_cast<int>(kConsentAnswerSeconds)) +
                           " s; the menu opens, and consent is asked again at the next launch");
    StartRoutine(Reveal());
}

// Whatever the value: even an error completes the flow, so the game never stalls on consent.
void CCPAHandler::ConsentCallback(int) {
    answered = true;
    SetCCPAStatus(true);
    StartRoutine(Reveal());
}

void CCPAHandler::SetCCPAStatus(bool value) {
    qf::PreferenceStore::Instance().SetInt(kCCPA, value ? 1 : 0);
}

bool CCPAHandler::CheckCCPAStatus() const {
    return qf::PreferenceStore::Instance().GetInt(kCCPA) == 1;
}

qf::Routine CCPAHandler::Reveal() {
    co_await qf::WaitForSeconds(0.1);
    ShowSplashItems();
}

void CCPAHandler::ShowSplashItems() {
    StartRoutine(RevealItems());
}

qf::Routine CCPAHandler::RevealItems() {
    co_await qf::WaitForSeconds(0.001);
    if (revealing) co_return;  // a reveal under way shows every item
    revealing = true;
    std::vector<qf::Handle<qf::GameObject>> items = std::move(splashItems);
    splashItems.clear();
    for (const qf::Handle<qf::GameObject>& item : items) {
        if (item) item->SetActive(true);
        co_await qf::WaitForSecondsRealtime(0.02);
    }
    revealed = true;
}

}  // namespace quiverfall

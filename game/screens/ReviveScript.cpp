// The revive offer: a 0.1 s pause, then a five-second ring and number counting down; the watch
// button asks for a rewarded ad, whose reward revives the hero.
#include "game/screens/ReviveScript.h"

#include "engine/content/Content.h"
#include "game/ads/Analytics.h"
#include "game/ads/MediationHandler.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/shared/Logger.h"

namespace quiverfall {

// Runs one revive offer per activation of the panel, ending in either a revive or a failed level.
// OnEnable resets the state and starts the countdown; a tap on the watch button holds it while an
// ad is requested, and the outcome comes back through callbacks tied to that showing. If the
// request brings no answer, ResumeWhenNoAdOpen continues the countdown from where it stopped.
// Revive and ContinueLevelFail both set offerEnded, which shuts out late taps, timers and
// callbacks.
void ReviveScript::Reflect(qf::TypeBuilder<ReviveScript>& t) {
    t.Field("reviveFiller", &ReviveScript::reviveFiller)
        .Field("numberTxt", &ReviveScript::numberTxt)
        .Field("countDown", &ReviveScript::countDown)
        .Field("fillerValue", &ReviveScript::fillerValue)
        .Field("revivePannel", &ReviveScript::revivePannel)
        .Field("noAdsAvaiableText", &ReviveScript::noAdsAvaiableText)
        .Field("confirmRevive", &ReviveScript::confirmRevive)
        .Field("exitRevive", &ReviveScript::exitRevive)
        .Method("WatchRadForRevive", &ReviveScript::WatchRadForRevive)
        .Method("ContinueLevelFail", &ReviveScript::ContinueLevelFail)
        .Method("Revive", &ReviveScript::Revive);
}

namespace {
constexpr float kOfferSeconds = 5;
}  // namespace

// Wired here and not in OnEnable, which runs for each showing and would add another listener every
// time.
void ReviveScript::Awake() {
    if (confirmRevive) confirmRevive->onClick.AddListener([this] { WatchRadForRevive(); });
    if (exitRevive) exitRevive->onClick.AddListener([this] { ContinueLevelFail(); });
}

void ReviveScript::OnEnable() {
    // A new number makes callbacks still held from an earlier showing do nothing.
    ++showing;
    countDown = 5;
    fillerValue = 1;
    if (numberTxt) numberTxt->text = std::to_string(countDown);
    if (reviveFiller) reviveFiller->SetFillAmount(1);
    // A fresh offer: the offer part shown, the watch button working.
    if (revivePannel) revivePannel->SetActive(true);
    if (noAdsAvaiableText) noAdsAvaiableText->SetActive(false);
    canRevive = true;
    answered = offerEnded = false;
    Design("Gameplay:Revive:DisplayPanel");
    // Tweens left from before must not run beside the new pair, as both would write the same
    // values.
    StopTweens();
    StartRoutine(CountDownRoutine());
    Logger::Log("ReviveScreen");
}

// A hidden panel counts nothing down (tweens would run on without their object).
void ReviveScript::OnDisable() {
    StopTweens();
}

qf::Routine ReviveScript::CountDownRoutine() {
    co_await qf::WaitForSeconds(0.1);
    StartTweens();
}

// From the current values on, at the offer's speed: a resumed countdown finishes the time left.
void ReviveScript::StartTweens() {
    // The time left follows the ring, or the number when there is no ring: a fill of 0.6 gives 5 *
    // 0.6 = 3 s, and a count of 3 gives 5 * 3 / 5 = 3 s.
    const float seconds = kOfferSeconds * (reviveFiller ? fillerValue : static_cast<float>(countDown) / 5.0f);
    if (reviveFiller) {
        // Only the ring's tween gives up the offer on completion; the number's tween just counts.
        tweener1 = qf::Tweens::Float([this] { return fillerValue; },
                                     [this](float v) {
                                         fillerValue = v;
                                         if (reviveFiller) reviveFiller->SetFillAmount(v);
                                     },
                                     0, seconds)
                       .SetEase(qf::Ease::Linear)
                       .SetTarget(this)
                       .OnComplete([this] { ContinueLevelFail(); });
    }
    if (numberTxt) {
        tweener2 = qf::Tweens::Int([this] { return countDown; },
                                   [this](int v) {
                                       countDown = v;
                                       if (numberTxt) numberTxt->text = std::to_string(v);
                                   },
                                   0, seconds)
                       .SetEase(qf::Ease::Linear)
                       .SetTarget(this);
    }
}

void ReviveScript::StopTweens() {
    if (tweener1) tweener1.Kill();
    if (tweener2) tweener2.Kill();
}

void ReviveScript::Design(std::string_view eventId) {
    if (Analytics* analytics = Analytics::Instance.Get()) analytics->LogDesignEvent(eventId);
}

std::function<void()> ReviveScript::ForThisShowing(void (ReviveScript::*callback)()) {
    qf::Handle<ReviveScript> self(this);
    // Copied by value, so a callback made in showing 3 finds showing at 4 after the panel reopens
    // and is dropped. It is dropped as well once the offer has ended or the panel is inactive.
    const uint64_t forShowing = showing;
    return [self, forShowing, callback] {
        ReviveScript* r = self.Get();
        if (r && r->showing == forShowing && !r->offerEnded && r->gameObject->ActiveInHierarchy()) (r->*callback)();
    };
}

void ReviveScript::WatchRadForRevive() {
    Logger::Log("WatchRadForRevive");
    if (!canRevive || offerEnded) return;
    Logger::Log("WatchRadForRevive 2");
    // The countdown is held during the ad; otherwise it could run out and fail the level while the
    // player watches.
    StopTweens();
    // Both flags are set before the ad is requested, so that a callback made inside that call is
    // not overwritten afterwards.
    canRevive = false;
    answered = false;
    Design("Gameplay:Revive:rAdTap");
    const uint64_t thisRequest = ++request;
    if (MediationHandler* ads = MediationHandler::Instance.Get())
        ads->ShowRewardedVideo(ForThisShowing(&ReviveScript::OnWatchedRadSuccessfully),
                               ForThisShowing(&ReviveScript::OnAdShown), ForThisShowing(&ReviveScript::OnAdNotShown),
                               "Gameplay_Revive", true);
    // Started even without an ad handler: the wait then ends at once and the countdown goes on.
    StartRoutine(ResumeWhenNoAdOpen(thisRequest));
}

qf::Routine ReviveScript::ResumeWhenNoAdOpen(uint64_t forRequest) {
    co_await qf::WaitUntil([] {
        MediationHandler* ads = MediationHandler::Instance.Get();
        return !ads || !ads->IsAdOpen();
    });
    // Resumes only if this is still the latest request and nothing has settled it. canRevive is
    // already true when a new showing has reset it, and a second pair of tweens must not start
    // then.
    if (forRequest != request || answered || offerEnded || canRevive) co_return;
    Logger::Log("ReviveScreen resumed");
    canRevive = true;
    StartTweens();
}

void ReviveScript::OnAdShown() {
    Design("Gameplay:Revive:rAdDisplay");
}

void ReviveScript::OnAdNotShown() {
    // Marks the request as settled, so the waiting routine does not restart the countdown under
    // the message. The message appears after 0.01 s, the offer is given up 1.5 s later, and the
    // level fails 0.1 s after that.
    answered = true;
    Design("Gameplay:Revive:rAdNotLoaded");
    Invoke("ShowNoAdsMessage", 0.01f, [this] {
        if (revivePannel) revivePannel->SetActive(false);
        if (noAdsAvaiableText) noAdsAvaiableText->SetActive(true);
        Invoke("ContinueLevelFail", 1.5f, [this] { ContinueLevelFail(); });
    });
}

void ReviveScript::OnWatchedRadSuccessfully() {
    answered = true;
    // The countdown may be running again by now, if the ad closed before its reward arrived; the
    // reward still counts while the offer is open.
    StopTweens();
    Logger::Log("Rad for Revive Completed.");
    Revive();
    canRevive = true;
    if (GameManager* manager = GameManager::Current()) manager->LoadAdWithDelay(true, 5);
}

void ReviveScript::Revive() {
    // Set before the event is raised, so anything its listeners trigger finds the offer already
    // closed.
    offerEnded = true;
    Logger::Log("// revive // ");
    if (EventHandler* hub = EventHandler::Instance.Get()) hub->OnPlayerReviveInvoke();
    gameObject->SetActive(false);
}

void ReviveScript::ContinueLevelFail() {
    StopTweens();
    if (offerEnded) return;  // the level fails once per showing, and never after a revive
    // Set now and not after the delay, so a second press or a late reward within that 0.1 s
    // changes nothing.
    offerEnded = true;
    Invoke("RaiseLevelFailed", 0.1f, [this] {
        if (EventHandler* hub = EventHandler::Instance.Get()) hub->OnLevelFailedInvoke();
        gameObject->SetActive(false);
    });
}

}  // namespace quiverfall

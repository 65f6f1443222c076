// The one flow of the four ad units: a load with its gates, the completion (a superseded one
// dropped, a failure retried with back-off), the show with its gates, and the SDK's notices of a
// shown ad. Each unit's differences are its row's steps (AdUnitRows.cpp); this file only says what
// each step does.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/ads/AdFrequncyManager.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/device/RenderSettingsManager.h"
#include "game/screens/SceneName.h"
#include "game/shared/Constant.h"
#include "game/shared/Logger.h"

namespace quiverfall {

using qf::sdk::AdFailure;

// ---- the unit's state ------------------------------------------------------------------------------

AdmobAdsManager::UnitSlot AdmobAdsManager::Slot(AdUnitKind kind) {
    // Gathers one unit's fields so the flow can treat the four units alike. The steps write
    // status, retry count, request number and ad through the slot, so these must reach the
    // manager's own fields rather than copies.
    switch (kind) {
        case AdUnitKind::Interstitial:
            return {interstitial,    iAdStatus,
                    retryiADAttempt, &latestInterstitialError,
                    iAdRequest,      currentAdMobIDs.ADMOB_INTERTITIAL_AD_ID};
        case AdUnitKind::OnLoading:
            return {onLoadingInterstitial, onLoadingAdStatus, retryiLoadingAttempt,
                    &latestOnLoadingError, onLoadingRequest,  currentAdMobIDs.ADMOB_ONLOADING_INTERTITIAL_ID};
        case AdUnitKind::Rewarded:
            return {rewardBasedVideo,     rAdStatus,
                    rewardedRetryAttempt, &latestRewardedErrorMessage,
                    rAdRequest,           currentAdMobIDs.ADMOB_REWARDED_AD_ID};
        case AdUnitKind::AppOpen:
            break;
    }
    // App-open leaves the switch by its break and is built here. It keeps no load error, so its
    // error pointer is null and each use of latestError has to test it first.
    return {appOpenAd, appOpenAdStatus, appOpenRetryAttempt, nullptr, appOpenRequest, currentAdMobIDs.APP_OPEN_AD_ID};
}

// The region is checked here and nowhere else: no ad is initialised, loaded or shown there, nor
// anywhere before the region is known.
bool AdmobAdsManager::RegionBlocked() {
    // Tested before the country flag, so an unknown region blocks ads whatever ifUserGeoIsCN holds
    // at that moment.
    if (!Analytics::IsRegionKnown()) {
        qf::PlatformLog::Info("ads: the region is not known yet; no ad");
        return true;
    }
    if (!Constant::ifUserGeoIsCN) return false;
    qf::PlatformLog::Info("ChinaGEO No-NewDesignEvent");
    return true;
}

bool AdmobAdsManager::UnitReady(AdUnitKind kind) {
    UnitSlot s = Slot(kind);
    // Three tests in order: the unit holds an ad, its status is not a closing one, and the SDK
    // says it can be shown. The null test must come first because the last one calls into the ad.
    return s.ad && NotInCloseState(s.status) && s.ad->CanShowAd();
}

bool AdmobAdsManager::UnitLoadedAndShowable(AdUnitKind kind) {
    // Rows that set the flag get the stricter test. For the others an ad still counts as loaded
    // while its status is a closing one, which also makes the Busy condition hold for them.
    if (RowOf(kind).readyChecksCloseState) return UnitReady(kind);
    UnitSlot s = Slot(kind);
    return s.ad && s.ad->CanShowAd();
}

// ---- the phases ------------------------------------------------------------------------------------

void AdmobAdsManager::LoadUnit(AdUnitKind kind) {
    RunSteps(kind, RowOf(kind).load, {});
}

void AdmobAdsManager::ShowUnit(AdUnitKind kind, Callback callback) {
    AdStepContext context;
    // Points at this call's own parameter, which lives until the steps return. KeepFallbackReward
    // moves the callback out; if a gate ends the phase before that step, the callback is dropped
    // here without being called.
    context.callback = &callback;
    RunSteps(kind, RowOf(kind).show, context);
}

void AdmobAdsManager::UnitLoaded(AdUnitKind kind, uint64_t request, Ad ad, std::optional<AdFailure> error) {
    const AdUnitRow& row = RowOf(kind);
    UnitSlot s = Slot(kind);
    // Each Request step raises the slot's number and gives it to its completion. If request 4 is
    // still loading when request 5 is made, the completion carrying 4 no longer matches: its ad is
    // destroyed and neither the status nor the retry count of request 5 is touched, unless the
    // row's stale steps do so.
    if (request != s.request) {  // a newer request owns the unit now
        if (ad) ad->Destroy();
        RunSteps(kind, row.stale, {});
        return;
    }
    AdStepContext context;
    if (error || !ad) {  // no ad without an error is a failure with an empty text
        const std::string text = error ? error->message : std::string();
        context.error = text;
        RunSteps(kind, row.failedLoad, context);
        return;
    }
    // The Keep step copies the ad through this pointer, so it is valid only during this run of the
    // loaded steps.
    context.loaded = &ad;
    RunSteps(kind, row.loaded, context);
}

void AdmobAdsManager::RegisterUnitNotices(AdUnitKind kind, const Ad& ad) {
    // The listeners hold the bare pointer, so an ad does not keep itself alive through its own
    // listeners. OnNotice only compares it with the unit's ads and never follows it.
    qf::sdk::FullScreenAd* self = ad.get();
    // The notices may arrive after the manager is gone; each one asks the handle again and does
    // nothing if it gets no manager.
    qf::Handle<AdmobAdsManager> manager(this);
    // An ad replaced by a newer request while on screen still ends its show, but the unit's status
    // and object belong to the newer request.
    auto notice = [manager, kind, self](AdSteps AdUnitRow::*phase, bool showEnds) {
        // The row's phase is passed as a member pointer and looked up when the notice fires, so
        // one lambda serves the impression, clicked, opened and closed steps. Only closed and
        // failed notices end a show.
        return [manager, kind, self, phase, showEnds] {
            if (AdmobAdsManager* m = manager.Get()) m->OnNotice(kind, self, RowOf(kind).*phase, showEnds, {});
        };
    };
    ad->OnAdImpressionRecorded.AddListener(notice(&AdUnitRow::impression, false));
    ad->OnAdClicked.AddListener(notice(&AdUnitRow::clicked, false));
    ad->OnAdFullScreenContentOpened.AddListener(notice(&AdUnitRow::opened, false));
    ad->OnAdFullScreenContentClosed.AddListener(notice(&AdUnitRow::closed, true));
    ad->OnAdFullScreenContentFailed.AddListener([manager, kind, self](const AdFailure& failure) {
        if (AdmobAdsManager* m = manager.Get())
            m->OnNotice(kind, self, RowOf(kind).failedToOpen, true, failure.message);
    });
}

void AdmobAdsManager::OnNotice(AdUnitKind kind, const qf::sdk::FullScreenAd* ad, const AdSteps& steps, bool showEnds,
                               std::string_view error) {
    AdStepContext context;
    // Decided before the steps run, because a step may destroy or replace the unit's ad.
    // MarkClosed and CloseLater read it to leave a newer ad alone.
    context.current = Slot(kind).ad.get() == ad;
    context.error = error;
    RunSteps(kind, steps, context);
    Ad& shown = onScreen[static_cast<int>(kind)];
    // Released only after the steps, and only if this very ad is the one recorded by the Show
    // step. A late notice from an earlier ad therefore leaves the record of a later show in place.
    if (showEnds && shown.get() == ad) shown.reset();  // the SDK holds the ad while it notifies
}

void AdmobAdsManager::CloseUnit(AdUnitKind kind) {
    RunSteps(kind, RowOf(kind).afterClose, {});
}
void AdmobAdsManager::DestroyUnit(AdUnitKind kind) {
    RunSteps(kind, RowOf(kind).destroy, {});
}

qf::Routine AdmobAdsManager::LoadWithDelay(AdUnitKind kind, float delay) {
    co_await qf::WaitForSeconds(delay);
    // Goes through the whole load phase again, so the gates are tested as things stand after the
    // wait. A unit that has meanwhile become busy can be turned away by its own row.
    LoadUnit(kind);
}

void AdmobAdsManager::RetryLoad(AdUnitKind kind, float delay) {
    if (kind == AdUnitKind::AppOpen)
        InvokeLoadAppOpenAd(delay);  // one pending app-open load, by name
    else
        StartRoutine(LoadWithDelay(kind, delay));
}

// ---- the steps -------------------------------------------------------------------------------------

float AdmobAdsManager::Draw(AdUnitKind kind, const AdDelay& d) {
    switch (d.kind) {
        case AdDelay::Kind::Fixed:
            return d.normal;
        case AdDelay::Kind::LowEnd:
            return LowEndDelay(d.a, d.b, d.normal);
        case AdDelay::Kind::Random:
            return qf::Random::Range(d.a, d.b);
        case AdDelay::Kind::Backoff:
            // Reads the retry count as it is now, so whether a row places CountRetry before or
            // after Retry decides which count sets the delay.
            return Backoff(Slot(kind).retry);
        case AdDelay::Kind::BackoffPlusLowEnd:
            // The extra is added on top of the back-off: with a back-off of 4 s and b of 3, a
            // low-end device waits 7 s and any other 4 s.
            return Backoff(Slot(kind).retry) + (RenderSettingsManager::isLowEndDevice ? d.b : 0);
    }
    return d.normal;
}

bool AdmobAdsManager::Holds(AdUnitKind kind, AdCondition c) {
    UnitSlot s = Slot(kind);
    switch (c) {
        case AdCondition::UnitOff:
            return UnitOff(s.unitId);
        case AdCondition::NoLoadingAd:
            return !hasLoadingAd;
        case AdCondition::NotInitialized:
            return !Constant::isAdmobInitialized;
        case AdCondition::Busy:
            // A unit is also busy before the SDK is initialised, so a load gated by this condition
            // is turned away then, not queued.
            return !Constant::isAdmobInitialized || UnitLoadedAndShowable(kind) || s.status == AdLoadingStatus::Loading;
        case AdCondition::NotInitializedOrLoading:
            return !Constant::isAdmobInitialized || s.status == AdLoadingStatus::Loading;
        case AdCondition::RemoteOff:
            return !Constant::canShowGARemoteAppOpenAd || !Constant::isAdmobInitialized;
        case AdCondition::RemoteOffOrLoading:
            return !Constant::canShowGARemoteAppOpenAd || s.status == AdLoadingStatus::Loading ||
                   !Constant::isAdmobInitialized;
        case AdCondition::LoadingOrLoaded:
            return s.status == AdLoadingStatus::Loading || s.status == AdLoadingStatus::Loaded;
        case AdCondition::CantServe:
            return !RenderSettingsManager::CanServeAd();
        case AdCondition::LowMemorySkip:
            // The memory test comes first on purpose: CanShowAd writes a log line when it refuses,
            // and the short circuit keeps that line away from devices that are not low on memory.
            // The skip needs both, low memory and a cooldown still running.
            return RenderSettingsManager::LowEndDeviceOnLowMemory() && !AdFrequncyManager::CanShowAd();
        case AdCondition::SceneLoading:
            return SceneLoadUnderWay();
        case AdCondition::LoadingSceneActive:
            return qf::Engine::Current().Scenes().ActiveSceneName() == SceneNameText(SceneName::Loading);
        case AdCondition::Offline:
            return !Constant::isInternetReachable();
        case AdCondition::ShowLocked:
            return noAdShownCallInASecond;
        case AdCondition::AppOpenBlocked:
            return Constant::canBlockAppOpenAd;
        case AdCondition::ShowingAppOpen:
            return isShowingAd;
        case AdCondition::NoAd:
            return !s.ad;
        case AdCondition::Ready:
            return UnitReady(kind);
    }
    return false;
}

// Interprets one phase, step by step, for the given unit. Returns false when a Stop or the region
// gate ended the phase early and true when it ran to the end. The context is a copy, but its
// pointers still lead to the caller's callback, ad and rewarded request, which steps may move
// from.
bool AdmobAdsManager::RunSteps(AdUnitKind kind, const AdSteps& steps, AdStepContext context) {
    const AdUnitRow& row = RowOf(kind);
    for (size_t i = 0; i < steps.size(); ++i) {
        const AdStep& step = steps[i];
        // Taken afresh for each step, since the step before may have changed the unit's fields.
        UnitSlot s = Slot(kind);
        switch (step.op) {
            case AdOp::If:
                // When the condition holds, the block's steps run next and its Stop ends the
                // phase. Otherwise the block is skipped: for If, Log, Stop, Request at 0 to 3, the
                // inner loop stops at 1, the increment below moves to the Stop at 2, and the outer
                // loop goes on with Request at 3. The first Stop found closes the block, so blocks
                // cannot be nested.
                if (!Holds(kind, step.condition))
                    while (i + 1 < steps.size() && steps[i + 1].op != AdOp::Stop) ++i;
                else
                    continue;
                ++i;  // past the block's Stop
                break;
            case AdOp::Stop:
                return false;
            case AdOp::RegionGate:
                if (RegionBlocked()) return false;
                break;
            case AdOp::Log:
                Logger::Log(step.text);
                break;
            case AdOp::Direct:
                qf::PlatformLog::Info(step.text);
                break;
            case AdOp::LogWithError:
                Logger::Log(std::string(step.text) + std::string(context.error));
                break;
            case AdOp::DirectWithError:
                qf::PlatformLog::Info(std::string(step.text) + std::string(context.error));
                break;
            case AdOp::Ga:
                AdmobGA_Helper::GA_Log(step.event);
                break;
            case AdOp::GaName:
                AdmobGA_Helper::LogGAEvent(step.text);
                break;
            case AdOp::AdEvent:
                Analytics::NewAdEvent(step.action, row.adType, "admob", row.placement);
                break;
            case AdOp::FailedShowEvent:
                // A unit without a kept error reports an empty text.
                Analytics::NewAdEvent(GAAdAction::FailedShow, row.adType, "admob", row.placement,
                                      Analytics::AdErrorOf(s.latestError ? *s.latestError : std::string()));
                break;
            case AdOp::MarkLoading:
                s.status = AdLoadingStatus::Loading;
                break;
            case AdOp::MarkLoaded:
                s.status = AdLoadingStatus::Loaded;
                break;
            case AdOp::MarkNoInventory:
                s.status = AdLoadingStatus::NoInventory;
                break;
            case AdOp::MarkClosed:
                // A notice from a replaced ad must not mark the unit closed while the newer
                // request is loading or loaded.
                if (context.current) s.status = AdLoadingStatus::Closed;
                break;
            case AdOp::KeepError:
                if (s.latestError) *s.latestError = context.error;
                break;
            case AdOp::CountRetry:
                s.retry += 1;
                break;
            case AdOp::ResetRetry:
                s.retry = 0;
                break;
            case AdOp::Retry:
                RetryLoad(kind, Draw(kind, step.delay));
                break;
            case AdOp::LoadAppOpenIn:
                Invoke("LoadAppOpenAd", Draw(kind, step.delay), [this] { LoadAppOpenAd(); });
                break;
            case AdOp::Request:
                // The number is raised before the completion is made, so the completion carries
                // the new number and all earlier ones become stale. The status is not changed
                // here; a row needs MarkLoading for the Loading tests to hold.
                Sdk().Load(row.format, s.unitId, Completion(kind, ++s.request));
                break;
            case AdOp::Keep: {
                // The copy is captured by the main-thread call below, so the ad still exists when
                // its notices are registered, even if the slot has been given another ad by then.
                Ad ad = *context.loaded;
                s.ad = ad;
                OnMainThread([kind, ad](AdmobAdsManager& m) { m.RegisterUnitNotices(kind, ad); });
                break;
            }
            case AdOp::Destroy:
            case AdOp::DestroyDirect:
                // With no ad the step does nothing and writes no line, so a row can run it more
                // than once.
                if (!s.ad) break;
                if (step.op == AdOp::Destroy)
                    Logger::Log(step.text);
                else
                    qf::PlatformLog::Info(step.text);
                s.ad->Destroy();
                s.ad.reset();
                break;
            case AdOp::DestroyUnit:
                DestroyUnit(kind);
                break;
            case AdOp::CloseLater:
                // Only the unit's current ad schedules the close steps; they destroy whatever ad
                // the slot holds, which for a replaced ad's notice would be the newer one.
                if (context.current)
                    Invoke(row.closeLaterName, row.closeLaterSeconds, [this, kind] { CloseUnit(kind); });
                break;
            case AdOp::UnblockAppOpenLater:
                Invoke("UnBlockAppOpenAd", 2, [this] { UnBlockAppOpenAd(); });
                break;
            case AdOp::BlockAppOpen:
                Constant::canBlockAppOpenAd = true;
                break;
            case AdOp::UnblockAppOpen:
                Constant::canBlockAppOpenAd = false;
                break;
            case AdOp::AdOpen:
                isAdOpen = true;
                break;
            case AdOp::AdClosed:
                isAdOpen = false;
                break;
            case AdOp::GamePausedCheck:
                // Has to run before the ad stops time. GameWasPaused takes a time scale of 0 as
                // the game's own pause, and Update then leaves time alone.
                GameWasPaused();
                break;
            case AdOp::LockShows:
                NoAdShownCallInASecond();
                break;
            case AdOp::HaltForegroundCalls:
                haltMultiForegroundCalls = true;
                break;
            case AdOp::ShowingAppOpen:
                isShowingAd = true;
                break;
            case AdOp::NotShowingAppOpen:
                isShowingAd = false;
                break;
            case AdOp::ClearFallbackReward:
                NotifyRewardFallback = {};
                break;
            case AdOp::KeepFallbackReward:
                // An empty callback leaves the stored one as it is, so a row that must not inherit
                // an earlier reward needs ClearFallbackReward first.
                if (context.callback && *context.callback) NotifyRewardFallback = std::move(*context.callback);
                break;
            case AdOp::NotifyFallbackReward:
                if (NotifyRewardFallback) NotifyRewardFallback();
                break;
            case AdOp::AdsClosedForFrequency:
                AdFrequncyManager::OnAdClosed();
                break;
            case AdOp::AppOpenClosedForFrequency:
                AdFrequncyManager::OnAdClosedAppOpen();
                break;
            case AdOp::Show:
                // Recorded before Show is called, so the ad has a second holder if the steps of
                // its own notices destroy and clear the slot. OnNotice lets it go when the show
                // ends. The slot must hold an ad here, which the row's gates have to ensure.
                onScreen[static_cast<int>(kind)] = s.ad;
                if (kind == AdUnitKind::Rewarded) {
                    // The show carries the reward of the request that made it, whatever is asked later.
                    qf::Handle<AdmobAdsManager> self(this);
                    // Moved out of the request, so this step must come after any other step that
                    // reads the reward. Without a rewarded request the reward is simply empty.
                    Callback reward = context.rewarded ? std::move(context.rewarded->reward) : Callback();
                    // The SDK's reward call is passed on to the main thread, and it too checks
                    // that the manager still exists.
                    s.ad->Show([self, reward = std::move(reward)] {
                        if (AdmobAdsManager* m = self.Get())
                            m->OnMainThread([reward](AdmobAdsManager& mm) { mm.OnEarnedReward(reward); });
                    });
                } else {
                    s.ad->Show();
                }
                break;
            case AdOp::CacheRewardedRequest:
                // The request is used without a null test, so this step and RewardedNotReady
                // belong only in a run whose context carries one; ShowUnit does not set it. The
                // reward below is copied rather than moved because Show still needs it.
                actionOnAdShown = std::move(context.rewarded->shown);
                // Kept so the waiting screen's later show still carries the reward.
                rewardedDelegateCache = context.rewarded->reward;
                RewardedPlacementCache = std::move(context.rewarded->placement);
                break;
            case AdOp::DropRewardedRequest:
                // Gives the request up without calling any of its callbacks, and also withdraws
                // the mark that an ad is on screen, which ServeRewardedRequest leaves alone.
                actionOnAdShown = {};
                actionOnRewardNotGiven = {};
                rewardedDelegateCache = {};
                isAdOpen = false;
                break;
            case AdOp::RunShownCallback:
                // The callback stays stored after the call, so ServeRewardedRequest has to follow
                // this step, not precede it, or there would be nothing left to run.
                if (actionOnAdShown) actionOnAdShown();
                break;
            case AdOp::ServeRewardedRequest:
                // The request is served: nothing of it stays pending for the waiting screen, so it can
                // never get a second outcome.
                actionOnAdShown = {};
                actionOnRewardNotGiven = {};
                rewardedDelegateCache = {};
                break;
            case AdOp::RewardedNotReady:
                // Stored before the call below, because RewardedNotReady reports a refusal through
                // this member, by way of OnRewardedAdNotAvailable, and clears it there.
                actionOnRewardNotGiven = std::move(context.rewarded->notGiven);
                RewardedNotReady(context.rewarded->reward, context.rewarded->runtime);
                break;
            case AdOp::RewardLoadedNotice:
                if (onLoadedRewardVideo.ListenerCount() > 0) onLoadedRewardVideo.Invoke();
                break;
            case AdOp::RewardTimerStart:
                currentRewardedVideoPlacement = "RewardedPlacemnetTimer";
                Analytics::StartTimer(currentRewardedVideoPlacement);
                break;
            case AdOp::RewardTimerStop:
                // The name doubles as the mark of a running timer: it is set at the start and
                // cleared last here, after both calls have used it. A second stop, or one without
                // a start, sends no event.
                if (!currentRewardedVideoPlacement.empty()) {
                    Analytics::StopTimer(currentRewardedVideoPlacement);
                    Analytics::NewAdEvent(GAAdAction::Show, row.adType, "admob", currentRewardedVideoPlacement);
                    currentRewardedVideoPlacement.clear();
                }
                break;
            case AdOp::AppOpenWaitDone:
                waitForAppOpenAdLoad = false;
                break;
        }
    }
    return true;
}

}  // namespace quiverfall

// The four ad units' rows: each phase's gates, log lines and analytics events, in their order.
// The texts are the ones the game has always written, odd spellings included.
#include "game/ads/AdUnit.h"

namespace quiverfall {

namespace {

using A = AdOp;
using C = AdCondition;
using E = AdmobGAEvents;
using Action = GAAdAction;

// Shared by the on-loading, rewarded and app-open show lists, whose ShowLocked gate writes it
// before stopping.
constexpr const char* kTwice = "No-Ad Should be Called twice in the a second";
// Used by both app-open lists that test the remote switch. The load list tests RemoteOff but the
// show list tests RemoteOffOrLoading, so at show time this text can also come from the loading
// half of the condition.
constexpr const char* kRemote = "Ads blocked from GA remote";
// Written after a normal close and also by the interstitial's failedToOpen list, so this text in a
// log does not prove that an ad was on screen.
constexpr const char* kOnAdClosed = "ZQ >> On Ad Closed";

// A row is data, and no step runs while it is built. The manager later hands one of its lists to
// RunSteps, as ShowRewardedVideo does with the show list. The order inside a list is therefore
// behaviour: moving a step changes what happens at run time.
AdUnitRow InterstitialRow() {
    // The fourth value spells the manager's ClosediAd, the method that calls CloseUnit for this
    // kind, so check this text when renaming that method.
    AdUnitRow r{qf::sdk::AdFormat::Interstitial, GAAdType::Interstitial, "InterstitialPlacement", "ClosediAd", 1, true};
    // An If guards the steps below it down to the next Stop; when it does not hold, reading goes
    // on after that Stop. So UnitOff and Offline end the load without a retry, while a loading
    // scene books one first. DestroyUnit comes after the gates, so a refused load leaves the
    // present ad alone. MarkLoading must stand before Request, because the result arrives through
    // a separate completion and has to find the unit already marked.
    r.load = {Do(A::RegionGate),
              If(C::UnitOff),
              Stop(),
              If(C::SceneLoading),
              After(A::Retry, LowEnd(5, 7, 5)),
              Say(A::Log, "ZQ >> Admob:iad: Else of Load Interstetial"),
              Stop(),
              If(C::Offline),
              Stop(),
              Do(A::DestroyUnit),
              Say(A::Log, "ZQ >> Admob:iad:LoadRequest"),
              Ga(E::LoadInterstitialAd),
              Do(A::MarkLoading),
              Event(Action::Request),
              Say(A::Log, "ZQ >> AdEvent:iAd:Request"),
              Do(A::Request)};
    // A discarded result gets a log line and nothing more. Adding a retry or a state step here
    // would let an outdated load disturb the unit's present state.
    r.stale = {Say(A::Log, "ZQ >> Admob:iad:StaleLoadDiscarded")};
    // CountRetry stands before the After so that the wait is worked out with this failure already
    // counted. BackoffDelay takes no attempt number here because the row is built once, while the
    // count is known only when the step runs.
    r.failedLoad = {Do(A::KeepError),
                    Do(A::MarkNoInventory),
                    Say(A::LogWithError, "ZQ >> Admob:iad:NoInventory :: "),
                    Ga(E::InterstitialAdNoInventory),
                    Do(A::CountRetry),
                    After(A::Retry, BackoffDelay()),
                    Say(A::DirectWithError, "Interstitial ad failed to load an ad with error : ")};
    // ResetRetry ends the run of failures, so that a later failed load starts again from the short
    // waits instead of carrying on with the long ones.
    r.loaded = {Do(A::MarkLoaded),
                Say(A::Log, "ZQ >> Admob:iad:Loaded"),
                Ga(E::InterstitialAdLoaded),
                Event(Action::Loaded),
                Say(A::Log, "ZQ >> AdEvent:iAd:Loaded"),
                Do(A::ResetRetry),
                Do(A::Keep)};
    // The list has two endings. With Ready, the lock, the app-open block and the AdOpen step all
    // come before Show, because the ad covers the game from then on and its events may follow at
    // once. Without Ready, everything down to Stop is skipped and the failed show is reported.
    // AdClosed runs there too, as it does after a real close. ClearFallbackReward comes before the
    // Ready test, so both endings begin without a reward left from an earlier show.
    r.show = {Do(A::RegionGate),
              Say(A::Log, "ZQ >> Admob:iad:ShowCall"),
              Ga(E::ShowInterstitialAd),
              Do(A::ClearFallbackReward),
              If(C::Ready),
              Do(A::LockShows),
              Say(A::Log, "ZQ >> Admob:iad:WillDisplay"),
              Ga(E::InterstitialAdWillDisplay),
              Do(A::BlockAppOpen),
              Do(A::GamePausedCheck),
              Do(A::AdOpen),
              Do(A::KeepFallbackReward),
              Do(A::Show),
              Stop(),
              Do(A::FailedShowEvent),
              Say(A::Log, "ZQ >> AdEvent:iAd:FailedShow"),
              Do(A::AdClosed)};
    // No analytics event is sent for an impression; the display is counted in the opened list.
    r.impression = {Say(A::Direct, "Interstitial ad recorded an impression.")};
    // The log text says LeaveApplication, but the event sent is Action::Clicked, so look for the
    // latter in analytics.
    r.clicked = {Say(A::Log, "ZQ >> Admob:iad:Clicked"), Ga(E::InterstitialAdClicked), Event(Action::Clicked),
                 Say(A::Log, "ZQ >> AdEvent:iAd:LeaveApplication")};
    // The show list has already run BlockAppOpen. Running it again at opening restores the block
    // if something lifted it in between, such as the delayed unblock of an earlier ad.
    r.opened = {Do(A::BlockAppOpen), Say(A::Log, "ZQ >> Admob:iad:Displayed"), Ga(E::InterstitialAdDisplayed),
                Event(Action::Show), Say(A::Log, "ZQ >> AdEvent:iAd:Show"),    Do(A::NotifyFallbackReward)};
    // The unblock is the delayed one, because closing a full-screen ad also brings the game back
    // to the front, and an immediate unblock could let an app-open ad follow directly. MarkClosed
    // precedes AdClosed, so the unit's state is up to date when the close is passed on. The ad is
    // not destroyed here; DestroyUnit waits in afterClose.
    r.closed = {Do(A::UnblockAppOpenLater),  Say(A::Log, "ZQ >> Admob:iad:Closed"),
                Ga(E::InterstitialAdClosed), Do(A::MarkClosed),
                Say(A::Log, kOnAdClosed),    Do(A::AdClosed),
                Do(A::CloseLater),           Do(A::AdsClosedForFrequency)};
    // A failed opening has to undo what the show list set up, hence the unblock and AdClosed.
    // LowEnd takes its numbers in the order of LowEndDelay: a random wait between 5 and 7 on a
    // low-end device, and 5 on others.
    r.failedToOpen = {Do(A::UnblockAppOpenLater),
                      Say(A::Log, "ZQ >> Admob:iad:ShowFail"),
                      Do(A::MarkClosed),
                      Do(A::AdClosed),
                      After(A::Retry, LowEnd(5, 7, 5)),
                      Say(A::Log, kOnAdClosed)};
    r.destroy = {Say(A::DestroyDirect, "Destroying interstitial ad.")};
    // There is no Retry here, unlike in the other three rows, so closing an interstitial does not
    // itself book the next load.
    r.afterClose = {Do(A::DestroyUnit)};
    return r;
}

AdUnitRow OnLoadingRow() {
    // To the SDK and to analytics this unit is an interstitial too, with the same format and type
    // as the row above. The placement name and the event texts are what tell the two apart.
    AdUnitRow r{
        qf::sdk::AdFormat::Interstitial, GAAdType::Interstitial, "OnLoadingAdPlacement", "ClosediLoadedAd", 1, true};
    // NoLoadingAd comes first, so a unit that is not in use ends without a trace. Busy stops
    // before DestroyUnit can throw away work in progress. The two retries differ: CantServe waits
    // a random 6 to 9 on every device, while SceneLoading waits 6 to 9 on a low-end device and 3
    // on others. Busy and Offline book no retry.
    r.load = {Do(A::RegionGate),
              If(C::NoLoadingAd),
              Stop(),
              If(C::UnitOff),
              Stop(),
              If(C::Busy),
              Stop(),
              If(C::CantServe),
              GaName("Admob:OnLoadingAd:CantLoadAd"),
              Say(A::Log, "ZQ >> AdEvent:OnLoadingAd:CantLoadAd"),
              After(A::Retry, RandomDelay(6, 9)),
              Stop(),
              If(C::SceneLoading),
              After(A::Retry, LowEnd(6, 9, 3)),
              Stop(),
              If(C::Offline),
              Stop(),
              Do(A::DestroyUnit),
              Say(A::Log, "ZQ >> Admob:onLoadingAd:LoadRequest"),
              Ga(E::LoadOnLoadingAd),
              Do(A::MarkLoading),
              Event(Action::Request),
              Say(A::Log, "ZQ >> AdEvent:iAdLoading:Request"),
              Do(A::Request)};
    r.stale = {Say(A::Log, "ZQ >> Admob:onLoadingAd:StaleLoadDiscarded")};
    // This row passes a value to BackoffDelay where the other three rely on its default, so
    // copying a failedLoad list between rows changes the waits.
    r.failedLoad = {Say(A::DirectWithError, "Interstitial ad failed to load an ad with error : "),
                    Do(A::KeepError),
                    Do(A::MarkNoInventory),
                    Say(A::LogWithError, "ZQ >> Admob:onLoadingAd:NoInventory:"),
                    Ga(E::OnLoadingAdNoInventory),
                    Do(A::CountRetry),
                    After(A::Retry, BackoffDelay(2))};
    r.loaded = {Do(A::MarkLoaded),
                Say(A::Log, "ZQ >> Admob:onLoadingAd:Loaded"),
                Ga(E::OnLoadingAdLoaded),
                Event(Action::Loaded),
                Say(A::Log, "ZQ >> AdEvent:onLoadingAd:Loaded"),
                Do(A::ResetRetry),
                Do(A::Keep)};
    // The ShowCall line and event come before the initialisation and CantServe gates. Their count
    // therefore includes shows that were then refused, and WillDisplay is the one to compare for
    // shows that went ahead. ShowLocked is tested earlier, so a call made during the lock is not
    // counted as a ShowCall. CantServe runs AdClosed before it stops, and so does the ending
    // without a ready ad.
    r.show = {Do(A::RegionGate),
              If(C::NoLoadingAd),
              Stop(),
              If(C::ShowLocked),
              Say(A::Direct, kTwice),
              Stop(),
              Say(A::Log, "ZQ >> Admob:onLoadingAd:ShowCall"),
              Ga(E::ShowOnLoadingAd),
              If(C::NotInitializedOrLoading),
              Stop(),
              If(C::CantServe),
              Do(A::AdClosed),
              GaName("Admob:OnLoadingAd:CantServeAd"),
              Say(A::Log, "ZQ >> AdEvent:OnLoadingAd:CantServeAd"),
              Stop(),
              Do(A::ClearFallbackReward),
              If(C::Ready),
              Do(A::LockShows),
              Say(A::Log, "ZQ >> Admob:onLoadingAd:WillDisplay"),
              Ga(E::OnLoadingAdWillDisplay),
              Do(A::BlockAppOpen),
              Do(A::GamePausedCheck),
              Do(A::AdOpen),
              Do(A::KeepFallbackReward),
              Do(A::Show),
              Stop(),
              Do(A::FailedShowEvent),
              Say(A::Log, "ZQ >> AdEvent:onLoadingAd:FailedShow"),
              Do(A::AdClosed)};
    r.impression = {Say(A::Direct, "Interstitial ad recorded an impression.")};
    r.clicked = {Say(A::Log, "ZQ >> Admob:onLoadingAd:Clicked"), Ga(E::OnLoadingAdClicked), Event(Action::Clicked),
                 Say(A::Log, "ZQ >> AdEvent:onLoadingAd:LeaveApplication")};
    // NotifyFallbackReward belongs to opening, not closing: a reward kept by the show list is
    // passed on once the ad is really on screen, and a show that never opens does not reach this
    // step.
    r.opened = {Do(A::BlockAppOpen), Say(A::Log, "ZQ >> Admob:onLoadingAd:Displayed"), Ga(E::OnLoadingAdDisplayed),
                Event(Action::Show), Say(A::Log, "ZQ >> AdEvent:onLoadingAd:Show"),    Do(A::NotifyFallbackReward)};
    r.closed = {Do(A::UnblockAppOpenLater), Say(A::Log, "ZQ >> Admob:onLoadingAd:Closed"),
                Ga(E::OnLoadingAdClosed),   Do(A::MarkClosed),
                Say(A::Log, kOnAdClosed),   Do(A::AdClosed),
                Do(A::CloseLater),          Do(A::AdsClosedForFrequency)};
    // The usual wait is 4 here against 5 for the interstitial; low-end devices get 5 to 7 in both
    // rows.
    r.failedToOpen = {Do(A::UnblockAppOpenLater),
                      Say(A::Log, "ZQ >> Admob:onLoadingAd:ShowFail"),
                      Do(A::MarkClosed),
                      Do(A::AdClosed),
                      After(A::Retry, LowEnd(5, 7, 4)),
                      Say(A::DirectWithError, "Interstitial ad failed to open full screen content with error : ")};
    r.destroy = {Say(A::DestroyDirect, "Destroying interstitial ad.")};
    // The used ad goes first and the reload is booked after it, so the next load does not find the
    // old ad in its place.
    r.afterClose = {Do(A::DestroyUnit), After(A::Retry, LowEnd(5, 7, 5))};
    return r;
}

AdUnitRow RewardedRow() {
    // OnEarnedReward writes the same placement text, odd spelling included. Change both together,
    // or the reward event will be filed under another placement than the rest of this unit's
    // events.
    AdUnitRow r{qf::sdk::AdFormat::Rewarded, GAAdType::RewardedVideo, "RewardedPlacemnet", "ClosedrAd", 1, false};
    // Both retries wait a fixed 7, with no difference for low-end devices. The request event is
    // sent just before MarkLoading, but the mark still precedes Request, which is the order that
    // matters for the completion.
    r.load = {Do(A::RegionGate),
              If(C::UnitOff),
              Stop(),
              If(C::Busy),
              Stop(),
              If(C::CantServe),
              GaName("Admob:rAd:CantLoadAd"),
              Say(A::Log, "ZQ >> AdEvent:rAd:CantLoadAd"),
              After(A::Retry, Fixed(7)),
              Stop(),
              If(C::SceneLoading),
              After(A::Retry, Fixed(7)),
              Stop(),
              If(C::Offline),
              Stop(),
              Do(A::DestroyUnit),
              Say(A::Log, "ZQ >> Admob:rad:LoadRequest"),
              Ga(E::LoadRewardedAd),
              Event(Action::Request),
              Do(A::MarkLoading),
              Do(A::Request)};
    r.stale = {Say(A::Log, "ZQ >> Admob:rad:StaleLoadDiscarded")};
    r.failedLoad = {Do(A::MarkNoInventory),
                    Say(A::LogWithError, "ZQ >> Admob:rad:NoInventory :: "),
                    Ga(E::RewardedAdNoInventory),
                    Do(A::KeepError),
                    Do(A::CountRetry),
                    After(A::Retry, BackoffDelay()),
                    Say(A::DirectWithError, "Rewarded ad failed to load an ad with error : ")};
    // RewardLoadedNotice appears in this row alone. It follows MarkLoaded, so the unit is already
    // marked when the notice goes out.
    r.loaded = {Do(A::MarkLoaded),
                Say(A::Log, "ZQ >> Admob:rad:Loaded"),
                Ga(E::RewardedAdLoaded),
                Event(Action::Loaded),
                Say(A::Log, "ZQ >> AdEvent:rAd:Loaded"),
                Do(A::RewardLoadedNotice),
                Do(A::ResetRetry),
                Do(A::Keep)};
    // CacheRewardedRequest stands after the ShowLocked gate, so a second call during the lock
    // cannot replace the request of the first. CantServe and LowMemorySkip drop the cached request
    // before stopping, so that it is not served by a later ad. On the Ready path the shown
    // callback runs before the ad appears, and the request is served just before Show. Without a
    // ready ad the cached request is still there when RewardedNotReady runs.
    r.show = {Do(A::RegionGate),
              If(C::ShowLocked),
              Say(A::Direct, kTwice),
              Stop(),
              Do(A::CacheRewardedRequest),
              Say(A::Log, "ZQ >> Admob:rad:ShowCall"),
              Ga(E::ShowRewardedAd),
              If(C::NotInitialized),
              Stop(),
              If(C::CantServe),
              Do(A::DropRewardedRequest),
              GaName("Admob:rAd:CantServeAd"),
              Say(A::Log, "ZQ >> AdEvent:rAd:CantServeAd"),
              Stop(),
              If(C::LowMemorySkip),
              Do(A::DropRewardedRequest),
              GaName("Admob:rAd:ShowCallSkip"),
              Say(A::Log, "ZQ >> AdEvent:rAd:LowMemoryFail"),
              Stop(),
              If(C::Ready),
              Do(A::LockShows),
              Say(A::Direct, "Showing rewarded ad."),
              Do(A::RunShownCallback),
              Say(A::Log, "ZQ >> Admob:rad:WillDisplay"),
              Ga(E::RewardedAdWillDisplay),
              Do(A::BlockAppOpen),
              Do(A::ServeRewardedRequest),
              Do(A::GamePausedCheck),
              Do(A::AdOpen),
              Do(A::Show),
              Stop(),
              Say(A::Direct, "Rewarded ad is not ready yet."),
              Do(A::RewardedNotReady)};
    r.impression = {Say(A::Direct, "Rewarded ad recorded an impression.")};
    r.clicked = {Say(A::Direct, "Rewarded ad was clicked.")};
    // RewardTimerStart pairs with RewardTimerStop in the closed list, so the time covers the ad's
    // stay on screen and not the wait for it to open.
    r.opened = {Do(A::BlockAppOpen), Say(A::Log, "ZQ >> Admob:rad:Displayed"), Ga(E::RewardedAdDisplayed),
                Do(A::RewardTimerStart), Say(A::Direct, "Rewarded ad full screen content opened.")};
    // No step here grants the reward. That is the work of OnEarnedReward, so closing the ad is not
    // in itself a reason to pay out.
    r.closed = {Do(A::UnblockAppOpenLater),
                Do(A::MarkClosed),
                Say(A::Log, "ZQ >> Admob:rad:Closed"),
                Ga(E::RewardedAdClosed),
                Do(A::RewardTimerStop),
                Do(A::AdClosed),
                Do(A::CloseLater),
                Do(A::AdsClosedForFrequency),
                Say(A::Direct, "Rewarded ad full screen content closed.")};
    // Unlike the other units, a rewarded ad that fails to open keeps app-open ads blocked.
    r.failedToOpen = {Do(A::MarkClosed), Say(A::Log, "ZQ >> Admob:rad:FailedToShow"), Do(A::AdClosed),
                      After(A::Retry, Fixed(5)),
                      Say(A::DirectWithError, "Rewarded ad failed to open full screen content with error : ")};
    r.destroy = {Say(A::DestroyDirect, "Destroying rewarded ad.")};
    r.afterClose = {Do(A::DestroyUnit), After(A::Retry, Fixed(5))};
    return r;
}

AdUnitRow AppOpenRow() {
    // App-open ads are filed under the OfferWall type in analytics, so look for their events there
    // and tell them apart by the placement name.
    AdUnitRow r{qf::sdk::AdFormat::AppOpen, GAAdType::OfferWall, "AppOpenAdPlacement", "ClosedAppOpenAd", 2, true};
    // LoadingOrLoaded protects a waiting ad: without it a second load would reach DestroyUnit and
    // discard that ad. CantServe ends without a retry, unlike in the on-loading and rewarded rows,
    // whereas an active loading scene books one after 6. The request event goes out before
    // DestroyUnit here, so it precedes the removal of the old ad.
    r.load = {Do(A::RegionGate),
              If(C::RemoteOff),
              Say(A::Direct, kRemote),
              Stop(),
              If(C::UnitOff),
              Stop(),
              If(C::LoadingOrLoaded),
              Say(A::Direct, "ad already loaded"),
              Stop(),
              If(C::CantServe),
              GaName("Admob:AppOpenAd:CantLoadAd"),
              Say(A::Log, "ZQ >> AdEvent:AppOpenAd:CantLoadAd"),
              Stop(),
              If(C::LoadingSceneActive),
              After(A::Retry, Fixed(6)),
              Stop(),
              If(C::Offline),
              Stop(),
              Say(A::Log, "ZQ >> Admob:AppOpenAd:LoadRequest"),
              Ga(E::LoadAppOpenAd),
              Event(Action::Request),
              Say(A::Log, "ZQ >> AdEvent:AppOpenAd:Request"),
              Do(A::DestroyUnit),
              Do(A::MarkLoading),
              Do(A::Request)};
    r.stale = {Say(A::Log, "ZQ >> Admob:AppOpenAd:StaleLoadDiscarded")};
    r.failedLoad = {Say(A::DirectWithError, "app open ad failed to load an ad with error : "),
                    Ga(E::AppOpenAdNoInventory), Do(A::MarkNoInventory), Do(A::CountRetry),
                    After(A::Retry, BackoffDelay())};
    // AppOpenWaitDone comes after MarkLoaded, so that whatever was waiting for the ad finds the
    // unit already marked as loaded.
    r.loaded = {Do(A::MarkLoaded), Do(A::AppOpenWaitDone), Ga(E::AppOpenAdLoaded), Event(Action::Loaded),
                Do(A::Keep),       Do(A::ResetRetry)};
    // ShowLocked and AppOpenBlocked come even before the region gate. The block is set by the
    // other units' show and opened lists, which keeps an app-open ad from appearing over or right
    // after theirs. NoAd books a reload after 5 and stops. The steps after the last Stop serve the
    // remaining case, an ad that exists but is not ready: they run AdClosed and book a retry after
    // 5.
    r.show = {If(C::ShowLocked),
              Say(A::Direct, kTwice),
              Stop(),
              If(C::AppOpenBlocked),
              Say(A::Log, "appOpenAdBlocked"),
              Stop(),
              Do(A::RegionGate),
              If(C::RemoteOffOrLoading),
              Say(A::Direct, kRemote),
              Stop(),
              Say(A::Log, "ZQ >> Admob:AppOpenAd:ShowCall"),
              Ga(E::ShowAppOpenAd),
              If(C::CantServe),
              Do(A::AdClosed),
              GaName("Admob:AppOpenAd:CantServeAd"),
              Say(A::Log, "ZQ >> AdEvent:AppOpenAd:CantServeAd"),
              Stop(),
              If(C::ShowingAppOpen),
              Say(A::Log, "ZQ >> isShowingAd True"),
              Stop(),
              If(C::NoAd),
              After(A::Retry, Fixed(5)),
              Say(A::Log, "ZQ >> IsAdAvailable False"),
              Stop(),
              If(C::Ready),
              Say(A::Log, "ZQ >> Admob:AppOpenAd:WillDisplay"),
              Ga(E::AppOpenAdWillDisplay),
              Do(A::BlockAppOpen),
              Do(A::GamePausedCheck),
              Do(A::AdOpen),
              Do(A::HaltForegroundCalls),
              Do(A::LockShows),
              Do(A::Show),
              Stop(),
              Do(A::AdClosed),
              Say(A::Log, "App open ad is not ready yet."),
              After(A::Retry, Fixed(5))};
    r.impression = {Say(A::Log, "App open ad recorded an impression.")};
    r.clicked = {Say(A::Log, "App open ad was clicked.")};
    // ShowingAppOpen is what the show list's gate of that name tests. Both the closed and
    // failedToOpen lists must clear it, or later app-open shows would be refused.
    r.opened = {Say(A::Log, "App open ad full screen content opened."), Do(A::ShowingAppOpen),
                Ga(E::AppOpenAdDisplayed), Event(Action::Show)};
    // The unblock is immediate here, while the interstitial rows and the rewarded close use the
    // delayed one. AppOpenClosedForFrequency runs in addition to the general
    // AdsClosedForFrequency.
    r.closed = {Say(A::Log, "App open ad full screen content closed."),
                Do(A::UnblockAppOpen),
                Do(A::NotShowingAppOpen),
                Do(A::MarkClosed),
                Ga(E::AppOpenAdClosed),
                Do(A::AdClosed),
                Do(A::CloseLater),
                Do(A::AdsClosedForFrequency),
                Do(A::AppOpenClosedForFrequency)};
    // The reload is booked through LoadAppOpenIn, not through Retry as elsewhere in this row.
    r.failedToOpen = {Do(A::UnblockAppOpen),
                      Do(A::NotShowingAppOpen),
                      Do(A::MarkClosed),
                      Do(A::AdClosed),
                      After(A::LoadAppOpenIn, Fixed(5)),
                      Say(A::LogWithError, "App open ad failed to open full screen content with error : ")};
    r.destroy = {Say(A::Destroy, "Destroying app open ad.")};
    r.afterClose = {Do(A::DestroyUnit), After(A::Retry, Fixed(5))};
    return r;
}

}  // namespace

// Precondition: kind is one of the four units, as its value is used as an index without a check.
// The reference stays valid while the program runs, so callers need not copy the row.
const AdUnitRow& RowOf(AdUnitKind kind) {
    // Built once, at the first call, which C++ makes safe even if two threads arrive together. The
    // order must follow the values of AdUnitKind: if two entries were swapped, one unit would run
    // the other's steps.
    static const AdUnitRow rows[kAdUnitCount] = {InterstitialRow(), OnLoadingRow(), RewardedRow(), AppOpenRow()};
    return rows[static_cast<int>(kind)];
}

}  // namespace quiverfall

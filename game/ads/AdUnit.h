// One ad unit as data: the four full-screen units (interstitial, on-loading interstitial,
// rewarded, app-open) go through one load, complete, retry, show and notification flow
// (AdUnitFlow.cpp); what differs between them (their gates, their log lines and analytics
// events, word for word and in their order) is each unit's row of steps (AdUnitRows.cpp).
//
// A row's phase is a list of steps run in order. `If(condition)` opens a block that runs only
// when the condition holds and ends at `Stop()`, which then ends the whole phase: a gate.
#pragma once

#include <cstdint>
#include <vector>

#include "game/ads/AdmobGA_Helper.h"
#include "game/ads/Analytics.h"
#include "sdk/ads/AdSettings.h"

namespace quiverfall {

enum class AdUnitKind : uint8_t { Interstitial, OnLoading, Rewarded, AppOpen };
inline constexpr int kAdUnitCount = 4;

// What a gate tests.
enum class AdCondition : uint8_t {
    UnitOff,         // the unit's identifier is empty
    NoLoadingAd,     // the on-loading unit is not in use
    NotInitialized,  // the ad SDK has not initialised
    Busy,            // not initialised, ready, or a load under way
    NotInitializedOrLoading,
    RemoteOff,  // the remote switch or the SDK forbids app-open ads
    RemoteOffOrLoading,
    LoadingOrLoaded,
    CantServe,           // the device cannot serve an ad now (memory)
    LowMemorySkip,       // a low-end device low on memory within the ad cooldown
    SceneLoading,        // a scene load is under way
    LoadingSceneActive,  // the loading scene is the active one
    Offline,
    ShowLocked,      // within the one-second lock against double show calls
    AppOpenBlocked,  // another full-screen ad blocks app-open ads
    ShowingAppOpen,
    NoAd,
    Ready,  // loaded, not closed, showable
};

// A delay, drawn when the step runs (random draws happen exactly where they always did).
struct AdDelay {
    enum class Kind : uint8_t { Fixed, LowEnd, Random, Backoff, BackoffPlusLowEnd } kind = Kind::Fixed;
    float a = 0, b = 0, normal = 0;
};
// `normal`, or random a to b on a low-end device.
constexpr AdDelay LowEnd(float a, float b, float normal) {
    return {AdDelay::Kind::LowEnd, a, b, normal};
}
constexpr AdDelay Fixed(float seconds) {
    return {AdDelay::Kind::Fixed, 0, 0, seconds};
}
constexpr AdDelay RandomDelay(float a, float b) {
    return {AdDelay::Kind::Random, a, b, 0};
}
// The failed-load back-off of the unit's retry count; plus `b` seconds on a low-end device.
constexpr AdDelay BackoffDelay(float lowEndExtra = 0) {
    return {lowEndExtra > 0 ? AdDelay::Kind::BackoffPlusLowEnd : AdDelay::Kind::Backoff, 0, lowEndExtra, 0};
}

enum class AdOp : uint8_t {
    If,
    Stop,
    RegionGate,       // the blocked region: one line, and the phase ends
    Log,              // the game's log
    Direct,           // the platform log
    LogWithError,     // text + the error's message, to the game's log
    DirectWithError,  // text + the error's message, to the platform log
    Ga,               // a lifecycle code's design event
    GaName,           // a design event by name
    AdEvent,          // an ad event of the unit's type and placement
    FailedShowEvent,  // a failed-show ad event carrying the unit's latest load error
    MarkLoading,
    MarkLoaded,
    MarkNoInventory,
    MarkClosed,  // only for a notice of the unit's current ad
    KeepError,   // the unit's latest load error
    CountRetry,  // one more failed load
    ResetRetry,
    Retry,                // the unit's own next load after the delay
    LoadAppOpenIn,        // a named app-open load after the delay, not cancelling a pending one
    Request,              // asks the SDK for an ad of the unit
    Keep,                 // the loaded ad becomes the unit's, its notices registered on the main thread
    Destroy,              // destroys the unit's ad (if any), writing `text` to the game's log first
    DestroyDirect,        // the same, the line to the platform log
    DestroyUnit,          // the unit's destroy steps
    CloseLater,           // the unit's close steps after the delay, for its current ad only
    UnblockAppOpenLater,  // app-open ads unblocked in 2 s
    BlockAppOpen,
    UnblockAppOpen,
    AdOpen,
    AdClosed,         // the manager's "an ad is on screen"
    GamePausedCheck,  // whether the game itself held time at 0 before the ad
    LockShows,        // the one-second lock
    HaltForegroundCalls,
    ShowingAppOpen,
    NotShowingAppOpen,
    ClearFallbackReward,
    KeepFallbackReward,
    NotifyFallbackReward,
    AdsClosedForFrequency,
    AppOpenClosedForFrequency,
    Show,  // puts the unit's ad on screen
    // The rewarded request's callbacks and placement timer.
    CacheRewardedRequest,
    DropRewardedRequest,
    RunShownCallback,
    ServeRewardedRequest,
    RewardedNotReady,
    RewardLoadedNotice,
    RewardTimerStart,
    RewardTimerStop,
    AppOpenWaitDone,
};

struct AdStep {
    AdOp op;
    const char* text = nullptr;
    AdCondition condition = AdCondition::Ready;
    AdmobGAEvents event = AdmobGAEvents::Initializing;
    GAAdAction action = GAAdAction::Show;
    AdDelay delay{};
};
using AdSteps = std::vector<AdStep>;

// Step builders, so that a row reads as what the unit does.
inline AdStep If(AdCondition c) {
    return {AdOp::If, nullptr, c};
}
inline AdStep Stop() {
    return {AdOp::Stop};
}
inline AdStep Say(AdOp op, const char* text) {
    return {op, text};
}
inline AdStep Ga(AdmobGAEvents e) {
    return {AdOp::Ga, nullptr, AdCondition::Ready, e};
}
inline AdStep GaName(const char* name) {
    return {AdOp::GaName, name};
}
inline AdStep Event(GAAdAction a) {
    return {AdOp::AdEvent, nullptr, AdCondition::Ready, AdmobGAEvents::Initializing, a};
}
inline AdStep After(AdOp op, AdDelay d) {
    return {op, nullptr, AdCondition::Ready, AdmobGAEvents::Initializing, GAAdAction::Show, d};
}
inline AdStep Do(AdOp op) {
    return {op};
}

// One unit's data: its SDK format, analytics type and placement, and the steps of each phase.
struct AdUnitRow {
    qf::sdk::AdFormat format;
    GAAdType adType;
    const char* placement;
    const char* closeLaterName;  // the named delayed call of the close steps
    float closeLaterSeconds;
    bool readyChecksCloseState;  // whether "ready" also asks that the unit is not being flushed
    AdSteps load;                // a load request, with its gates
    AdSteps stale;               // a completion of a superseded request
    AdSteps failedLoad;
    AdSteps loaded;
    AdSteps show;  // a show call, with its gates; `Ready` leads to the display
    AdSteps impression, clicked, opened, closed, failedToOpen;
    AdSteps destroy;     // the unit's ad destroyed
    AdSteps afterClose;  // the close steps: the ad destroyed, the next load
};

const AdUnitRow& RowOf(AdUnitKind kind);

}  // namespace quiverfall

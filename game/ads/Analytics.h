// The analytics facade: every design, progression, power-up and resource event of the game goes
// through it, so users of the blocked region send nothing; at start it turns the remote
// configuration into the ad switches.
#pragma once

#include <string_view>

#include "engine/core/Engine.h"
#include "sdk/analytics/AnalyticsService.h"

namespace quiverfall {

// The analytics SDK's enumerations, as the game passes them.
using GAProgressionStatus = qf::sdk::ProgressionStatus;
using GAResourceFlowType = qf::sdk::ResourceFlow;
using GAAdAction = qf::sdk::AdAction;
using GAAdType = qf::sdk::AdType;
using GAAdError = qf::sdk::AdError;

class Analytics : public qf::Component {
    QF_COMPONENT(Analytics)
public:
    Analytics() = default;
    Analytics(const Analytics& other) : qf::Component(other) {}  // a copy starts unsubscribed

    // The most recently created facade; reads as absent once its object is destroyed (facades
    // live with their scene). Callers that can run without one test it first.
    static inline qf::Handle<Analytics> Instance;

    // Each of these four sends nothing while the user is in the blocked region.
    void LogDesignEvent(std::string_view eventId);
    // A progression event with two levels: episode (the stage name) and level ("Level" + number).
    void LogProgressionEvent(GAProgressionStatus status, std::string_view episode, std::string_view level);
    // A progression event with one level, the power-up's name.
    void LogPowerupEvent(GAProgressionStatus status, std::string_view powerupName);
    void LogResourceEvent(GAResourceFlowType flow, std::string_view currency, float amount, std::string_view itemType,
                          std::string_view itemId);
    // Ad events are sent in the blocked region too.
    void LogNewAdEvent(GAAdAction action, GAAdType type, std::string_view network, std::string_view placement);

    // Whether the analytics service holds its remote configuration.
    static bool IsRemoteConfigsReady();
    // Reads one remote value and sets the switch it controls. Values are compared as exact text
    // ("TRUE" is true, "True" is false) or parsed as plain decimal numbers, never evaluated.
    static void SetRemoteConfigsValue(std::string_view key);
    // The service's remote-configuration-updated notification: only writes a log line.
    static void MyOnRemoteConfigsUpdateFunction();
    // Asks for the A/B-test id and variant id; nothing uses them yet.
    void GetAlphaBeta();

    // The ad manager's own reports, sent straight to the service (no facade needed, no region
    // rule): ad events, with or without the error of a failed show, and real-time timers.
    static void NewAdEvent(GAAdAction action, GAAdType type, std::string_view network, std::string_view placement);
    static void NewAdEvent(GAAdAction action, GAAdType type, std::string_view network, std::string_view placement,
                           GAAdError error);
    static void StartTimer(std::string_view name);
    static void StopTimer(std::string_view name);
    // The user's region is known: this run's remote configuration gave it, the last run's value
    // was kept, or no remote configuration will come this run (the start values stay). Ads wait
    // for it, so a blocked user never gets one.
    static bool IsRegionKnown();
    // Where the last known region is kept for the next launch.
    static constexpr const char* kLastUserGeoKey = "UserGeo";

    // The error of a failed-show event from a unit's latest load-error text, compared whole and
    // exactly ("NoFill", "Offline", ...); empty or any other text is an unknown error.
    static GAAdError AdErrorOf(std::string_view loadErrorText);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Start-up: 0.5 s, then polls every second of game time until the remote configuration is
    // ready, and applies the six start-up keys once.
    qf::Routine SetRemoteConfigsValue();
    // The blocked-region rule: true (after the log line) when nothing may be sent.
    static bool Blocked();

    qf::RoutineHandle startUp;
    int updateListener = 0;
};

}  // namespace quiverfall

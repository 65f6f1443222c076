// The analytics facade: the blocked-region rule, the facade's log lines, and the remote switches
// read once the service holds its remote configuration.
#include "game/ads/Analytics.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/platform/PreferenceStore.h"
#include "game/ads/AdFrequncyManager.h"
#include "game/shared/Constant.h"
#include "game/shared/Logger.h"

namespace quiverfall {

namespace {

using qf::PlatformLog;
using qf::sdk::AnalyticsService;

// Stands in for a value when the key is missing or there is no service. It matches neither "TRUE"
// nor "1" and does not parse as a number, so it takes the same path as an unusable value.
constexpr std::string_view kDefaultValue = "DefaultValue";
// Seconds between ads when ad_frqncy_delay is missing or does not parse.
constexpr float kDefaultCooldown = 6;

// The keys the start-up routine reads, in this order.
constexpr std::array<std::string_view, 6> kStartUpKeys = {"app_open_ad", "UserGeo",         "canShowAdsLowMem",
                                                          "showCPAd",    "ad_frqncy_delay", "noAdCriticalMem"};

// Strips blanks from both ends without copying: " 10 " has its first kept character at 1 and its
// last at 2, giving length 2. The result points into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// A whole 32-bit decimal integer: optional sign and digits, nothing else ("10.5", "1e1", "0x10"
// and "10 s" do not parse).
std::optional<int32_t> ParseInteger(std::string_view text) {
    text = Trimmed(text);
    // std::from_chars does not accept a leading plus, so it is removed by hand. The second test is
    // needed because "+-5" would otherwise be left as "-5" and parse.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An error covers both text without digits and overflow, such as "3000000000". The end test
    // rejects leftovers: "10.5" stops at the point with 10 read, which is not the whole text.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A finite decimal number with "." as the decimal point, whatever the machine's locale.
std::optional<float> ParseNumber(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    float value = 0;
    auto [end, ec] = qf::ReadFloatingText(text.data(), text.data() + text.size(), value);
    // Beyond the whole-text test used for integers, infinities and NaN are refused, so a switch
    // fed from here holds an ordinary number.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Shortest text that reads back as the same float ("10", "0.5").
std::string FloatText(float value) {
    std::array<char, 32> buffer{};
    auto [end, ec] = qf::WriteFloatingText(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

// For log lines only; this spelling is not the "TRUE" that ApplyValue compares with.
std::string_view FlagText(bool flag) {
    return flag ? "True" : "False";
}

void Line(std::string_view a, std::string_view b = {}) {
    std::string text;
    text.reserve(a.size() + b.size());
    text.append(a).append(b);
    PlatformLog::Info(text);
}

// Handles the numeric keys. The last branch takes any other key as the ad delay, so ApplyValue
// must pass only the three names it lists, and a new numeric key needs a branch before it.
void SetParsedValue(std::string_view key, std::string_view value) {
    if (key == "AI_Diff_Increase") {
        if (auto parsed = ParseInteger(value)) {
            Constant::AIDifficultyIncrease = *parsed;
            Line("AIDifficultyIncrease ", std::to_string(*parsed));
        } else {
            // The previous difficulty stays in force; only the ad delay below is reset on a bad
            // value.
            Line("issue in parsing");
        }
    } else if (key == "AI_Noise_Hearing") {
        if (auto parsed = ParseNumber(value)) {
            Constant::AI_Noise_Hearing = *parsed;
            Line("AI_Noise_Hearing ", FloatText(*parsed));
        } else {
            Line("issue in parsing");
        }
    } else {  // "ad_frqncy_delay": whole seconds only
        if (auto parsed = ParseInteger(value)) {
            AdFrequncyManager::COOLDOWN_DURATION = static_cast<float>(*parsed);
            Line("ad_frqncy_delay COOLDOWN_DURATION ", FloatText(AdFrequncyManager::COOLDOWN_DURATION));
        } else {
            // A failed parse puts the default back instead of keeping an earlier setting: "8"
            // gives 8 seconds, while "8.5" or a missing key gives 6.
            AdFrequncyManager::COOLDOWN_DURATION = kDefaultCooldown;
            Line("issue in parsing");
        }
    }
}

// Applies one key's value; false when the key controls no switch.
bool ApplyValue(std::string_view key, std::string_view value) {
    // The comparisons are exact and differ by key: some switches need "TRUE", others "1". Anything
    // else, including "true" or the missing-key default, turns the switch off rather than leaving
    // it as it was.
    if (key == "app_open_ad") {
        Constant::canShowGARemoteAppOpenAd = value == "TRUE";
    } else if (key == "canShowAdsLowMem") {
        Constant::forceShowOnLowMemory = value == "TRUE";
    } else if (key == "noAdCriticalMem") {
        Constant::noAdCriticalMem = value == "TRUE";
    } else if (key == "loading_ad") {
        Constant::canShowGARemoteLoadingAd = value == "TRUE";
    } else if (key == "inventory_rv") {
        Constant::inventory_rv = value == "1";
        Line("inventory_rv ", FlagText(Constant::inventory_rv));
    } else if (key == "showCPAd") {
        Constant::showCPAd = value == "1";
        Line("showCPAd ", FlagText(Constant::showCPAd));
    } else if (key == "UserGeo") {
        if (value == "1") {
            // Sent before the flag is set: the one event a blocked user still sends.
            if (AnalyticsService* sdk = AnalyticsService::Find()) sdk->AddDesignEvent("UserGeo:CN:Blocked");
            Constant::ifUserGeoIsCN = true;
            Line("This User is from China");
        } else {
            Constant::ifUserGeoIsCN = false;
        }
        Constant::isUserGeoKnown = true;
        // Stored as 1 or 0 so that TakeLastKnownRegion can restore the answer on the next run,
        // before the remote configuration arrives.
        qf::PreferenceStore::Instance().SetInt(Analytics::kLastUserGeoKey, Constant::ifUserGeoIsCN ? 1 : 0);
    } else if (key == "AI_Diff_Increase" || key == "AI_Noise_Hearing" || key == "ad_frqncy_delay") {
        SetParsedValue(key, value);
    } else {
        return false;
    }
    return true;
}

// Until this run's remote configuration says otherwise, the last known region holds.
void TakeLastKnownRegion() {
    // A region already known in this process is newer than the stored one and must not be
    // overwritten by it.
    if (Constant::isUserGeoKnown) return;
    qf::PreferenceStore& prefs = qf::PreferenceStore::Instance();
    if (!prefs.HasKey(Analytics::kLastUserGeoKey, qf::PreferenceType::Int)) return;
    Constant::ifUserGeoIsCN = prefs.GetInt(Analytics::kLastUserGeoKey) == 1;
    Constant::isUserGeoKnown = true;
}

}  // namespace

// Also answers true when there is no service or no remote configuration is expected, since no
// answer would come then and a caller waiting for the region would wait forever.
bool Analytics::IsRegionKnown() {
    if (Constant::isUserGeoKnown) return true;
    AnalyticsService* sdk = AnalyticsService::Find();
    return !sdk || !sdk->IsRemoteConfigsExpected();
}

void Analytics::Awake() {
    // Restored before Instance is set, so an event logged through the facade already meets the
    // right region rule.
    TakeLastKnownRegion();
    Instance = this;
    AnalyticsService& sdk = AnalyticsService::Of(qf::Engine::Current());
    sdk.Initialize();
    updateListener = sdk.AddRemoteConfigsListener(&Analytics::MyOnRemoteConfigsUpdateFunction);
}

void Analytics::OnEnable() {
    startUp = StartRoutine(SetRemoteConfigsValue());
}

// Polling ends with the facade's enabled state, so a re-enable never runs two start-ups at once.
void Analytics::OnDisable() {
    StopRoutine(startUp);
}

// Uses Find, since the service may already be gone when the facade is destroyed; the listener
// added in Awake is removed only if it still exists.
void Analytics::OnDestroy() {
    if (AnalyticsService* sdk = AnalyticsService::Find()) sdk->RemoveRemoteConfigsListener(updateListener);
}

qf::Routine Analytics::SetRemoteConfigsValue() {
    // Checks first after half a second, then once a second with no limit; OnDisable is what ends
    // an unsuccessful wait. A configuration ready at 1.2 seconds is noticed at about 1.5.
    co_await qf::WaitForSeconds(0.5);
    while (!IsRemoteConfigsReady()) co_await qf::WaitForSeconds(1);
    PlatformLog::Info("IsRemoteConfigsReady true");
    // There is no wait between keys, so all the start-up switches change in one step.
    for (std::string_view key : kStartUpKeys) SetRemoteConfigsValue(key);
}

bool Analytics::IsRemoteConfigsReady() {
    AnalyticsService* sdk = AnalyticsService::Find();
    return sdk && sdk->IsRemoteConfigsReady();
}

// Reads one key and applies it at once. Keys outside the start-up list, such as "loading_ad" or
// "inventory_rv", take effect only when this is called with their name.
void Analytics::SetRemoteConfigsValue(std::string_view key) {
    Line("SetRemoteConfigsValue ", key);
    AnalyticsService* sdk = AnalyticsService::Find();
    std::string value = sdk ? sdk->GetRemoteConfigsValueAsString(key, kDefaultValue) : std::string(kDefaultValue);
    // The default is applied too, so a missing key still sets its switch; the KeyNotFound line
    // below only reports it.
    ApplyValue(key, value);
    if (value == kDefaultValue) Line(key, " KeyNotFound");
    Line(std::string(key) + "_Value_ ", value);
}

void Analytics::MyOnRemoteConfigsUpdateFunction() {
    PlatformLog::Info("MyOnRemoteConfigsUpdateFunction");
}

void Analytics::GetAlphaBeta() {
    if (AnalyticsService* sdk = AnalyticsService::Find()) {
        (void)sdk->GetABTestingId();
        (void)sdk->GetABTestingVariantId();
    }
}

// Writes its log line for each event it stops, so callers simply return when it is true.
bool Analytics::Blocked() {
    if (!Constant::ifUserGeoIsCN) return false;
    PlatformLog::Info("ChinaGEO No-NewDesignEvent");
    return true;
}

void Analytics::LogDesignEvent(std::string_view eventId) {
    if (Blocked()) return;
    if (AnalyticsService* sdk = AnalyticsService::Find()) sdk->AddDesignEvent(eventId);
}

void Analytics::LogProgressionEvent(GAProgressionStatus status, std::string_view episode, std::string_view level) {
    if (Blocked()) return;
    std::string line = "Quiverfall: Progression Event Is: ";
    line.append(qf::sdk::ToString(status)).append(":").append(episode).append(":").append(level);
    Logger::Log(line);
    if (AnalyticsService* sdk = AnalyticsService::Find()) sdk->AddProgressionEvent(status, episode, level);
}

void Analytics::LogPowerupEvent(GAProgressionStatus status, std::string_view powerupName) {
    if (Blocked()) return;
    std::string line = "Quiverfall: ";
    // The ":Selected" ending appears only in the log; the service receives just the status and the
    // power-up's name.
    line.append(qf::sdk::ToString(status)).append(":").append(powerupName).append(":Selected");
    Logger::Log(line);
    if (AnalyticsService* sdk = AnalyticsService::Find()) sdk->AddProgressionEvent(status, powerupName);
}

void Analytics::LogResourceEvent(GAResourceFlowType flow, std::string_view currency, float amount,
                                 std::string_view itemType, std::string_view itemId) {
    if (Blocked()) return;
    if (AnalyticsService* sdk = AnalyticsService::Find())
        sdk->AddResourceEvent(flow, currency, amount, itemType, itemId);
    std::string line = "Pellucor: Event is: ";
    line.append(qf::sdk::ToString(flow)).append("::").append(currency).append(":").append(FloatText(amount));
    line.append(":").append(itemType).append(":").append(itemId);
    Logger::Log(line);
}

void Analytics::LogNewAdEvent(GAAdAction action, GAAdType type, std::string_view network, std::string_view placement) {
    NewAdEvent(action, type, network, placement);
}

void Analytics::NewAdEvent(GAAdAction action, GAAdType type, std::string_view network, std::string_view placement) {
    if (AnalyticsService* sdk = AnalyticsService::Find()) sdk->AddAdEvent(action, type, network, placement);
}

// Same path as the overload above, with the failure's reason added; AdErrorOf can supply that
// reason from text.
void Analytics::NewAdEvent(GAAdAction action, GAAdType type, std::string_view network, std::string_view placement,
                           GAAdError error) {
    if (AnalyticsService* sdk = AnalyticsService::Find()) sdk->AddAdEvent(action, type, network, placement, error);
}

void Analytics::StartTimer(std::string_view name) {
    if (AnalyticsService* sdk = AnalyticsService::Find()) sdk->StartTimer(name);
}

void Analytics::StopTimer(std::string_view name) {
    if (AnalyticsService* sdk = AnalyticsService::Find()) sdk->StopTimer(name);
}

// Matching is exact and case-sensitive, so "nofill" gives Unknown. The precache text is matched
// with its final "d", unlike the enumerator's name.
GAAdError Analytics::AdErrorOf(std::string_view text) {
    if (text == "Offline") return GAAdError::Offline;
    if (text == "NoFill") return GAAdError::NoFill;
    if (text == "InternalError") return GAAdError::InternalError;
    if (text == "InvalidRequest") return GAAdError::InvalidRequest;
    if (text == "UnableToPrecached") return GAAdError::UnableToPrecache;
    return GAAdError::Unknown;
}

}  // namespace quiverfall

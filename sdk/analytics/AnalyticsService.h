// The analytics SDK stand-in: design, progression, resource and ad events and timers appended to
// an event store (analytics.db in the data directory, readable with the sqlite3 tool), remote
// configuration from a JSON file that becomes ready after a delay, and A/B-test ids.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace qf {
class Engine;
}

namespace qf::sdk {

namespace internal {
class EventStore;
}

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { RewardedVideo, Interstitial, OfferWall };
enum class AdError { Unknown, Offline, NoFill, InternalError, InvalidRequest, UnableToPrecache };

// The names written to the event store and to log lines ("Start", "Sink", "RewardedVideo", ...).
std::string_view ToString(ProgressionStatus status);
std::string_view ToString(ResourceFlow flow);
std::string_view ToString(AdAction action);
std::string_view ToString(AdType type);
std::string_view ToString(AdError error);

struct AnalyticsSettings {
    // analytics.db is created here. Empty: events are kept in memory only.
    std::filesystem::path dataDirectory;
    // The remote configuration. Empty: the service never holds a remote configuration.
    std::filesystem::path remoteConfigFile;

    // The usual places: <assets>/config/remote_config.json and <data>/analytics.db.
    static AnalyticsSettings Defaults(const std::filesystem::path& assetsDirectory,
                                      const std::filesystem::path& dataDirectory);
};

// One event as it was recorded (and written to the store's `events` table).
struct AnalyticsEvent {
    std::string kind;     // "design", "progression", "resource", "ad" or "timer"
    std::string eventId;  // design id; "Start:E:L"; "Source:coins:item:id"; "Show:Interstitial:placement"; timer name
    std::string status, flow, currency, itemType, itemId;
    std::string action, adType, network, placement, error;
    double amount = 0;  // resource amount; timer duration in real seconds
};

// The remote configuration file, checked strictly:
//   { "readyAfterSeconds": 1.5, "offline": false,
//     "abTestingId": "...", "abTestingVariantId": "...",
//     "values": { "app_open_ad": "TRUE", "ad_frqncy_delay": "10" } }
// Every field is optional; values are text only (the service hands them out as text). Unknown
// fields, values of another type, a negative delay or a broken file reject the whole file.
struct RemoteConfig {
    double readyAfterSeconds = 1.0;  // real seconds after initialisation
    bool offline = false;            // never becomes ready
    std::string abTestingId, abTestingVariantId;
    std::vector<std::pair<std::string, std::string>> values;
};
struct RemoteConfigResult {
    RemoteConfig config;
    std::string error;  // names the file and what is wrong; empty when the file is good
};
RemoteConfigResult ParseRemoteConfig(std::string_view text, std::string_view fileName);
RemoteConfigResult LoadRemoteConfig(const std::filesystem::path& file);

class AnalyticsService : public EngineSystem {
public:
    // Opens (or creates) the event store. A store that cannot be opened or is not an event store
    // is set aside as analytics.db.corrupt-N with one error line, and a fresh one is started;
    // when even that fails, events are kept in memory only.
    explicit AnalyticsService(AnalyticsSettings settings);
    ~AnalyticsService() override;

    // The service of this engine, created with default settings (memory only, no remote
    // configuration) when the program has not set one up.
    static AnalyticsService& Of(Engine& engine);
    // The service of the running engine, or nullptr when there is no engine or no service.
    static AnalyticsService* Find();

    // Starts the session and the remote-configuration fetch; later calls do nothing. A remote
    // configuration file that cannot be used gives one error line and the configuration never
    // becomes ready.
    void Initialize();
    bool IsInitialized() const { return initialized; }

    // Remote configuration. Not ready until the file's delay has passed after Initialize.
    bool IsRemoteConfigsReady() const { return remoteReady; }
    // A usable remote configuration is here or on its way this run (false: none configured, an
    // unusable file, or offline; the start values stay).
    bool IsRemoteConfigsExpected() const { return remoteUsable; }
    // The value text for a key, or `defaultValue` when the key is absent or nothing is ready.
    std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view defaultValue) const;
    // Called on the main thread at the start of the frame in which the configuration arrives.
    // Returns an id for RemoveRemoteConfigsListener.
    int AddRemoteConfigsListener(std::function<void()> listener);
    void RemoveRemoteConfigsListener(int id);

    // Events, each appended to the store at once.
    void AddDesignEvent(std::string_view eventId);
    void AddProgressionEvent(ProgressionStatus status, std::string_view level1);
    void AddProgressionEvent(ProgressionStatus status, std::string_view level1, std::string_view level2);
    void AddResourceEvent(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                          std::string_view itemId);
    void AddAdEvent(AdAction action, AdType type, std::string_view network, std::string_view placement);
    void AddAdEvent(AdAction action, AdType type, std::string_view network, std::string_view placement, AdError error);

    // Timers in real seconds; stopping a started timer records a "timer" event with its duration.
    // Stopping a timer that is not running records nothing.
    void StartTimer(std::string_view name);
    void StopTimer(std::string_view name);

    // The A/B-test ids of the remote configuration; empty until it is ready.
    std::string GetABTestingId() const;
    std::string GetABTestingVariantId() const;

    // This session's events in order, and how many of them match.
    const std::vector<AnalyticsEvent>& Recorded() const { return recorded; }
    size_t Count(std::string_view kind, std::string_view eventId) const;
    // The store in use (empty when events are kept in memory only) and this session's number.
    const std::filesystem::path& StorePath() const { return storePath; }
    int64_t Session() const { return session; }

    void BeginFrame() override;

private:
    void Record(AnalyticsEvent event);

    AnalyticsSettings settings;
    std::unique_ptr<internal::EventStore> store;
    std::filesystem::path storePath;
    int64_t session = 0;
    bool initialized = false;
    bool remoteUsable = false;
    bool remoteReady = false;
    double fetchStart = 0;
    RemoteConfig remote;
    std::vector<std::pair<int, std::function<void()>>> listeners;
    int nextListenerId = 1;
    std::vector<std::pair<std::string, double>> timers;
    std::vector<AnalyticsEvent> recorded;
};

}  // namespace qf::sdk

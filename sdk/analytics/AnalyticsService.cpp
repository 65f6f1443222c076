// The analytics stand-in: the session, remote configuration arriving after its delay, timers and
// the event record (the SQLite store lives in EventStore.cpp).
#include "sdk/analytics/AnalyticsService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/analytics/internal/EventStore.h"

namespace qf::sdk {

namespace {
// Turns calls from the game into AnalyticsEvent records and hands out remote configuration values
// once their delay has passed. The Add methods and StopTimer each fill an event and pass it to
// Record, which appends it to the store, if one is open, and then keeps it in memory for Count.
// Initialize reads the configuration file at once, but BeginFrame holds the result back until the
// delay is over, then marks it ready and calls the listeners. Event times, timers and that delay
// share one clock, which reads 0 while no engine exists.
double RealNow() {
    return Engine::Exists() ? Engine::Current().GetTime().realTime : 0.0;
}
}  // namespace

std::string_view ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Undefined";
}

std::string_view ToString(ResourceFlow flow) {
    switch (flow) {
        case ResourceFlow::Source:
            return "Source";
        case ResourceFlow::Sink:
            return "Sink";
    }
    return "Undefined";
}

std::string_view ToString(AdAction action) {
    switch (action) {
        case AdAction::Clicked:
            return "Clicked";
        case AdAction::Show:
            return "Show";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::RewardReceived:
            return "RewardReceived";
        case AdAction::Request:
            return "Request";
        case AdAction::Loaded:
            return "Loaded";
    }
    return "Undefined";
}

std::string_view ToString(AdType type) {
    switch (type) {
        case AdType::RewardedVideo:
            return "RewardedVideo";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::OfferWall:
            return "OfferWall";
    }
    return "Undefined";
}

std::string_view ToString(AdError error) {
    switch (error) {
        case AdError::Unknown:
            return "Unknown";
        case AdError::Offline:
            return "Offline";
        case AdError::NoFill:
            return "NoFill";
        case AdError::InternalError:
            return "InternalError";
        case AdError::InvalidRequest:
            return "InvalidRequest";
        case AdError::UnableToPrecache:
            return "UnableToPrecache";
    }
    // An out-of-range value reads the same as AdError::Unknown here, while the other overloads
    // answer "Undefined".
    return "Unknown";
}

AnalyticsSettings AnalyticsSettings::Defaults(const std::filesystem::path& assetsDirectory,
                                              const std::filesystem::path& dataDirectory) {
    AnalyticsSettings settings;
    settings.dataDirectory = dataDirectory;
    settings.remoteConfigFile = assetsDirectory / "config" / "remote_config.json";
    return settings;
}

AnalyticsService::AnalyticsService(AnalyticsSettings s) : settings(std::move(s)) {
    // Without a directory the store stays null, the store path empty and the session number 0.
    if (settings.dataDirectory.empty()) return;
    store = std::make_unique<internal::EventStore>(settings.dataDirectory);
    if (store->IsOpen()) {
        storePath = store->Path();
        session = store->Session();
    } else {
        // Dropping a store that did not open lets Record test the pointer alone. EventStore has
        // already logged the reason.
        store.reset();
    }
}

// Defined here because the unique_ptr needs the complete EventStore type, which the header only
// forward-declares.
AnalyticsService::~AnalyticsService() = default;

AnalyticsService& AnalyticsService::Of(Engine& engine) {
    if (auto* existing = engine.GetService<AnalyticsService>()) return *existing;
    // Empty settings mean no store and no remote configuration, so a program that wants either
    // must set its service up before anything calls this.
    return engine.EmplaceService<AnalyticsService>(AnalyticsSettings{});
}

AnalyticsService* AnalyticsService::Find() {
    return Engine::Exists() ? Engine::Current().GetService<AnalyticsService>() : nullptr;
}

void AnalyticsService::Initialize() {
    if (initialized) return;
    // Set before the file is read, so an unusable file is not tried again by a later call.
    initialized = true;
    fetchStart = RealNow();
    if (settings.remoteConfigFile.empty()) return;
    RemoteConfigResult loaded = LoadRemoteConfig(settings.remoteConfigFile);
    if (!loaded.error.empty()) {
        PlatformLog::Error(loaded.error);
        return;
    }
    remote = std::move(loaded.config);
    // An offline configuration is loaded but never counts as usable, so BeginFrame never makes it
    // ready.
    remoteUsable = !remote.offline;
}

void AnalyticsService::BeginFrame() {
    // With Initialize at 2.0 and a delay of 1.5, a frame at 3.4 returns here and the first frame
    // at 3.5 or later goes on. Before Initialize, remoteUsable is still false.
    if (remoteReady || !remoteUsable || RealNow() - fetchStart < remote.readyAfterSeconds) return;
    // Set before the listeners run, so they can already read the new values. It also makes this a
    // one-time event.
    remoteReady = true;
    auto snapshot = listeners;  // a listener may add or remove listeners
    for (auto& [id, listener] : snapshot) listener();
}

std::string AnalyticsService::GetRemoteConfigsValueAsString(std::string_view key, std::string_view defaultValue) const {
    // The first entry with the key wins.
    if (remoteReady)
        for (auto& [k, v] : remote.values)
            if (k == key) return v;
    return std::string(defaultValue);
}

int AnalyticsService::AddRemoteConfigsListener(std::function<void()> listener) {
    // A listener added once the configuration is ready is never called, so check
    // IsRemoteConfigsReady first. Ids count up from 1 and are not reused.
    listeners.emplace_back(nextListenerId, std::move(listener));
    return nextListenerId++;
}

void AnalyticsService::RemoveRemoteConfigsListener(int id) {
    std::erase_if(listeners, [id](auto& l) { return l.first == id; });
}

std::string AnalyticsService::GetABTestingId() const {
    return remoteReady ? remote.abTestingId : std::string();
}

std::string AnalyticsService::GetABTestingVariantId() const {
    return remoteReady ? remote.abTestingVariantId : std::string();
}

void AnalyticsService::Record(AnalyticsEvent event) {
    // The store must read the event before the next line moves its strings away.
    if (store) store->Append(event, RealNow());
    recorded.push_back(std::move(event));
}

void AnalyticsService::AddDesignEvent(std::string_view eventId) {
    AnalyticsEvent e;
    e.kind = "design";
    e.eventId = eventId;
    Record(std::move(e));
}

void AnalyticsService::AddProgressionEvent(ProgressionStatus status, std::string_view level1) {
    AnalyticsEvent e;
    e.kind = "progression";
    e.status = ToString(status);
    // Start with level "E1" gives "Start:E1".
    e.eventId = e.status + ":" + std::string(level1);
    Record(std::move(e));
}

void AnalyticsService::AddProgressionEvent(ProgressionStatus status, std::string_view level1, std::string_view level2) {
    AnalyticsEvent e;
    e.kind = "progression";
    e.status = ToString(status);
    e.eventId = e.status + ":" + std::string(level1) + ":" + std::string(level2);
    Record(std::move(e));
}

void AnalyticsService::AddResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                                        std::string_view itemType, std::string_view itemId) {
    AnalyticsEvent e;
    e.kind = "resource";
    e.flow = ToString(flow);
    e.currency = currency;
    e.amount = amount;
    e.itemType = itemType;
    e.itemId = itemId;
    // Built from the fields set above, for example "Sink:coins:booster:hammer". The amount is left
    // out, so Count matches the event whatever its size.
    e.eventId = e.flow + ":" + e.currency + ":" + e.itemType + ":" + e.itemId;
    Record(std::move(e));
}

void AnalyticsService::AddAdEvent(AdAction action, AdType type, std::string_view network, std::string_view placement) {
    AnalyticsEvent e;
    e.kind = "ad";
    e.action = ToString(action);
    e.adType = ToString(type);
    e.network = network;
    e.placement = placement;
    // The network is not part of the id, so Count adds up the same action and placement across
    // networks.
    e.eventId = e.action + ":" + e.adType + ":" + e.placement;
    Record(std::move(e));
}

void AnalyticsService::AddAdEvent(AdAction action, AdType type, std::string_view network, std::string_view placement,
                                  AdError error) {
    AnalyticsEvent e;
    e.kind = "ad";
    e.action = ToString(action);
    e.adType = ToString(type);
    e.network = network;
    e.placement = placement;
    e.error = ToString(error);
    // The error stays out of the id as well; it is found only in its own field.
    e.eventId = e.action + ":" + e.adType + ":" + e.placement;
    Record(std::move(e));
}

void AnalyticsService::StartTimer(std::string_view name) {
    double now = RealNow();
    for (auto& [n, start] : timers)
        if (n == name) {
            start = now;  // starting a running timer starts it over
            return;
        }
    // Each name has at most one entry, so StopTimer can take the first match.
    timers.emplace_back(std::string(name), now);
}

void AnalyticsService::StopTimer(std::string_view name) {
    auto it = std::find_if(timers.begin(), timers.end(), [&](auto& t) { return t.first == name; });
    if (it == timers.end()) return;
    AnalyticsEvent e;
    e.kind = "timer";
    e.eventId = name;
    // Read before the erase, which invalidates the iterator. A timer started at 10.0 and stopped
    // at 12.5 records 2.5.
    e.amount = RealNow() - it->second;
    timers.erase(it);
    Record(std::move(e));
}

size_t AnalyticsService::Count(std::string_view kind, std::string_view eventId) const {
    // Both texts must match exactly, including case; the whole session is scanned on each call.
    return static_cast<size_t>(std::count_if(recorded.begin(), recorded.end(), [&](const AnalyticsEvent& e) {
        return e.kind == kind && e.eventId == eventId;
    }));
}

}  // namespace qf::sdk

// Device readings: the host's, unless a settings file or a test stands in for another device.
#include "engine/platform/DeviceInfo.h"

#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/JsonText.h"
#include "engine/platform/internal/HostProbe.h"

namespace qf {

namespace {

using Json = nlohmann::json;

// Each getter takes a reading from the host first and then lets an override of the same field win.
// Model, memory size, graphics memory and processor facts are probed once and kept, while heap,
// RAM and reachability are probed again on each call. Overrides arrive as a whole set, either
// directly or from a JSON file whose fields go through a table of readers into a new set. One
// mutex guards the overrides and the measured graphics memory. It is not recursive, so no method
// may call another that locks while holding it.
constexpr int UnknownGraphicsMemoryMB = 1024;

// The probes are the member initializers, so constructing one of these runs them all.
struct HostFacts {
    std::string model = internal::ReadDeviceModel();
    // The division comes before the narrowing to int, so 4294967296 bytes becomes 4096 rather than
    // overflowing. A part of a megabyte is dropped.
    int systemMemoryMB = static_cast<int>(internal::ReadMemInfo().totalBytes / (1024L * 1024));
    int graphicsMemoryMB = internal::ReadGraphicsMemoryMB();
    int processorCount = internal::ReadProcessorCount();
    int processorFrequencyMHz = internal::ReadProcessorFrequencyMHz();
};

struct DeviceState {
    std::mutex mutex;
    DeviceOverrides overrides;
    // Zero or less means nothing has been measured.
    int measuredGraphicsMemoryMB = 0;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// The static is built by the first caller, and the language makes other threads wait for it. Later
// changes on the host are not seen.
const HostFacts& Host() {
    static const HostFacts facts;
    return facts;
}

// The result is copied while the lock is held, so a concurrent SetOverrides cannot change it
// midway. An override counts once it is set, even to 0 or empty text. Callers must not hold the
// mutex.
template <class T>
T Pick(std::optional<T> DeviceOverrides::*field, T hostValue) {
    std::lock_guard lock(State().mutex);
    const std::optional<T>& value = State().overrides.*field;
    return value ? *value : hostValue;
}

constexpr std::pair<NetworkReachability, std::string_view> ReachabilityNames[] = {
    {NetworkReachability::NotReachable, "NotReachable"},
    {NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
    {NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"},
};

// Reads one whole, non-negative number no larger than `max`; returns the problem or empty.
std::string ReadWhole(const Json& value, int64_t max, int64_t& out) {
    // The parser stores 4.0 and 4e3 as floating point, so both are refused here, as is a number
    // too big for 64 bits.
    if (!value.is_number_integer()) return std::string("expected a whole number, found ") + value.type_name();
    if (!value.is_number_unsigned()) return "must not be negative";  // JSON's unsigned are the 0-or-more
    uint64_t n = value.get<uint64_t>();
    // Comparing as unsigned catches values above the signed range before the cast. With an int's
    // limit, 2147483647 passes and 2147483648 is refused, leaving `out` untouched.
    if (n > static_cast<uint64_t>(max)) return "is too large (at most " + std::to_string(max) + ")";
    out = static_cast<int64_t>(n);
    return {};
}

using FieldReader = std::function<std::string(const Json&, DeviceOverrides&)>;

// The returned reader remembers which member to fill. On a problem the member stays unset, so the
// host's reading applies.
FieldReader IntField(std::optional<int> DeviceOverrides::*field) {
    return [field](const Json& value, DeviceOverrides& o) {
        int64_t n = 0;
        std::string problem = ReadWhole(value, std::numeric_limits<int>::max(), n);
        if (problem.empty()) o.*field = static_cast<int>(n);
        return problem;
    };
}

FieldReader ByteField(std::optional<int64_t> DeviceOverrides::*field) {
    return [field](const Json& value, DeviceOverrides& o) {
        int64_t n = 0;
        std::string problem = ReadWhole(value, std::numeric_limits<int64_t>::max(), n);
        if (problem.empty()) o.*field = n;
        return problem;
    };
}

// Built once and never changed, so pointers into the table stay valid. A new override needs a row
// here before a settings file can set it.
const std::vector<std::pair<std::string_view, FieldReader>>& FieldReaders() {
    static const std::vector<std::pair<std::string_view, FieldReader>> readers = {
        {"deviceModel",
         [](const Json& value, DeviceOverrides& o) -> std::string {
             if (!value.is_string()) return std::string("expected text, found ") + value.type_name();
             o.deviceModel = value.get<std::string>();
             return {};
         }},
        {"systemMemoryMB", IntField(&DeviceOverrides::systemMemoryMB)},
        {"graphicsMemoryMB", IntField(&DeviceOverrides::graphicsMemoryMB)},
        {"processorCount", IntField(&DeviceOverrides::processorCount)},
        {"processorFrequencyMHz", IntField(&DeviceOverrides::processorFrequencyMHz)},
        {"apiLevel", IntField(&DeviceOverrides::apiLevel)},
        {"heapMaxBytes", ByteField(&DeviceOverrides::heapMaxBytes)},
        {"heapTotalBytes", ByteField(&DeviceOverrides::heapTotalBytes)},
        {"heapFreeBytes", ByteField(&DeviceOverrides::heapFreeBytes)},
        {"ramTotalBytes", ByteField(&DeviceOverrides::ramTotalBytes)},
        {"ramAvailableBytes", ByteField(&DeviceOverrides::ramAvailableBytes)},
        {"safeAreaTop", IntField(&DeviceOverrides::safeAreaTop)},
        {"safeAreaBottom", IntField(&DeviceOverrides::safeAreaBottom)},
        {"safeAreaLeft", IntField(&DeviceOverrides::safeAreaLeft)},
        {"safeAreaRight", IntField(&DeviceOverrides::safeAreaRight)},
        {"internetReachability",
         [](const Json& value, DeviceOverrides& o) -> std::string {
             // A value that is not text and a name that is not known both end as nullopt and share
             // one message.
             auto reachability =
                 value.is_string() ? DeviceInfo::ReachabilityFromName(value.get<std::string>()) : std::nullopt;
             if (!reachability)
                 return "expected \"NotReachable\", \"ReachableViaCarrierDataNetwork\" or "
                        "\"ReachableViaLocalAreaNetwork\", found " +
                        value.dump();
             o.internetReachability = reachability;
             return {};
         }},
    };
    return readers;
}

const FieldReader* FindReader(std::string_view field) {
    for (auto& [name, reader] : FieldReaders())
        if (name == field) return &reader;
    return nullptr;
}

}  // namespace

std::string DeviceInfo::DeviceModel() {
    return Pick(&DeviceOverrides::deviceModel, Host().model);
}

int DeviceInfo::SystemMemoryMB() {
    return Pick(&DeviceOverrides::systemMemoryMB, Host().systemMemoryMB);
}

int DeviceInfo::GraphicsMemoryMB() {
    int host = Host().graphicsMemoryMB;
    {
        // The inner block releases the mutex before Pick locks it again; holding it across that
        // call would deadlock.
        std::lock_guard lock(State().mutex);
        if (State().measuredGraphicsMemoryMB > 0) host = State().measuredGraphicsMemoryMB;
    }
    // The fallback replaces only a missing host reading. An override of 0 is returned as 0.
    return Pick(&DeviceOverrides::graphicsMemoryMB, host > 0 ? host : UnknownGraphicsMemoryMB);
}

int DeviceInfo::ProcessorCount() {
    return Pick(&DeviceOverrides::processorCount, Host().processorCount);
}

int DeviceInfo::ProcessorFrequencyMHz() {
    return Pick(&DeviceOverrides::processorFrequencyMHz, Host().processorFrequencyMHz);
}

int DeviceInfo::ApiLevel() {
    return Pick(&DeviceOverrides::apiLevel, 0);
}

RuntimeHeap DeviceInfo::Heap() {
    // Ram() already includes overrides, so a replaced RAM total is also what the heap probe is
    // given.
    RuntimeHeap host = internal::ReadHeap(Ram().totalBytes);
    return {Pick(&DeviceOverrides::heapMaxBytes, host.maxBytes),
            Pick(&DeviceOverrides::heapTotalBytes, host.totalBytes),
            Pick(&DeviceOverrides::heapFreeBytes, host.freeBytes)};
}

RamInfo DeviceInfo::Ram() {
    internal::MemInfo host = internal::ReadMemInfo();
    return {Pick(&DeviceOverrides::ramTotalBytes, host.totalBytes),
            Pick(&DeviceOverrides::ramAvailableBytes, host.availableBytes)};
}

NetworkReachability DeviceInfo::InternetReachability() {
    {
        // The lock ends before the host is probed, so a slow probe does not hold up other
        // readings.
        std::lock_guard lock(State().mutex);
        if (auto forced = State().overrides.internetReachability) return *forced;
    }
    return internal::ReadReachability();
}

// The measured graphics memory is kept apart and survives this call.
void DeviceInfo::SetOverrides(DeviceOverrides overrides) {
    std::lock_guard lock(State().mutex);
    State().overrides = std::move(overrides);
}

DeviceOverrides DeviceInfo::Overrides() {
    std::lock_guard lock(State().mutex);
    return State().overrides;
}

void DeviceInfo::ClearOverrides() {
    SetOverrides({});
}

std::vector<std::string> DeviceInfo::LoadOverrides(const std::filesystem::path& file) {
    std::string where = "device settings " + file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) return {where + ": cannot be read; the device's own readings stay"};
    // An empty file gives empty text, which the parser below rejects as invalid JSON.
    std::string text = (std::ostringstream() << in.rdbuf()).str();

    // The last argument turns exceptions off, so bad syntax comes back as a discarded value.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        std::optional<JsonSyntaxError> error = FindJsonSyntaxError(text);
        std::string what = error ? error->message : "";
        return {where + ": not valid JSON (" + what + "); the device's own readings stay"};
    }
    if (!doc.is_object())
        return {where + ": expected an object of device fields, found " + doc.type_name() +
                "; the device's own readings stay"};
    // The parsed object holds one value per key, so a repeated key can only be found in the text.
    if (std::optional<std::string> key = FindDuplicateKey(text))
        return {where + ": " + DuplicateKeyProblem(*key) + "; the device's own readings stay"};

    std::vector<std::string> problems;
    // Starting from an empty set means that fields absent from the file return to the host's
    // readings.
    DeviceOverrides overrides;
    for (auto& [field, value] : doc.items()) {
        const FieldReader* reader = FindReader(field);
        // A problem does not stop the loop. For {"processorCount": -1, "apiLevel": 30} the API
        // level becomes 30, the processor count stays the host's, and one problem line is
        // returned.
        std::string problem = reader ? (*reader)(value, overrides) : "unknown field, ignored";
        if (!problem.empty()) problems.push_back(where + ": /" + field + ": " + problem);
    }
    // Reached even when every field had a problem, in which case the earlier overrides are
    // cleared.
    SetOverrides(std::move(overrides));
    return problems;
}

void DeviceInfo::SetMeasuredGraphicsMemoryMB(int megabytes) {
    std::lock_guard lock(State().mutex);
    State().measuredGraphicsMemoryMB = megabytes;
}

std::string_view DeviceInfo::ReachabilityName(NetworkReachability reachability) {
    for (auto& [value, name] : ReachabilityNames)
        if (value == reachability) return name;
    return "NotReachable";
}

// The match is exact, including case.
std::optional<NetworkReachability> DeviceInfo::ReachabilityFromName(std::string_view name) {
    for (auto& [value, text] : ReachabilityNames)
        if (text == name) return value;
    return std::nullopt;
}

}  // namespace qf

// What the game knows about the device it runs on: model, memory, processors, the phone's API
// level, the runtime heap, RAM and internet reachability. Everything is read from the host and
// can be replaced by a settings file, so a test or a player can stand in for a given phone, or
// for being offline.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qf {

// How the internet can be reached, if at all: over a phone carrier's data network, or over a
// local network (Wi-Fi, cable).
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The runtime heap in bytes: the most it may grow to, what it holds from the system now, and
// the free part of what it holds (allocated = total - free).
struct RuntimeHeap {
    int64_t maxBytes = 0;
    int64_t totalBytes = 0;
    int64_t freeBytes = 0;
};

// The device's memory in bytes: all of it, and what can still be had without swapping.
struct RamInfo {
    int64_t totalBytes = 0;
    int64_t availableBytes = 0;
};

// Readings that replace the host's; each one left unset keeps the host's reading.
// In a settings file the keys are these field names (see DeviceInfo::LoadOverrides).
struct DeviceOverrides {
    std::optional<std::string> deviceModel;
    std::optional<int> systemMemoryMB;
    std::optional<int> graphicsMemoryMB;
    std::optional<int> processorCount;
    std::optional<int> processorFrequencyMHz;
    std::optional<int> apiLevel;
    std::optional<int64_t> heapMaxBytes;
    std::optional<int64_t> heapTotalBytes;
    std::optional<int64_t> heapFreeBytes;
    std::optional<int64_t> ramTotalBytes;
    std::optional<int64_t> ramAvailableBytes;
    std::optional<NetworkReachability> internetReachability;
    // The screen's safe-area insets in pixels (status bar, camera hole, rounded corners).
    std::optional<int> safeAreaTop;
    std::optional<int> safeAreaBottom;
    std::optional<int> safeAreaLeft;
    std::optional<int> safeAreaRight;
};

class DeviceInfo {
public:
    // Fixed facts, read from the host once.
    static std::string DeviceModel();
    // Total memory in MB (1 MB = 1024 * 1024 bytes).
    static int SystemMemoryMB();
    // Graphics memory in MB: what the renderer measured, else what the driver reports, else
    // 1024 (an unknown desktop graphics card is taken as a mid-range one).
    static int GraphicsMemoryMB();
    static int ProcessorCount();
    // The fastest core's top frequency in MHz; 0 when the host does not say.
    static int ProcessorFrequencyMHz();
    // The phone's Android API level; 0 on a host that is not a phone.
    static int ApiLevel();

    // Changing readings, read again at every call.
    static RuntimeHeap Heap();
    static RamInfo Ram();
    static NetworkReachability InternetReachability();

    // Replaces every override at once (an empty set brings back the host's readings).
    static void SetOverrides(DeviceOverrides overrides);
    static DeviceOverrides Overrides();
    static void ClearOverrides();

    // Reads overrides from a JSON object of the DeviceOverrides field names, for example
    // {"deviceModel": "Galaxy A51", "systemMemoryMB": 4096, "apiLevel": 30,
    //  "ramAvailableBytes": 157286400, "internetReachability": "NotReachable"}.
    // Whole numbers only, none negative; reachability by its name. Every valid field is applied
    // (replacing all earlier overrides) and each problem is returned as one line naming the file,
    // the field and what is wrong; a file that cannot be read or parsed changes nothing.
    static std::vector<std::string> LoadOverrides(const std::filesystem::path& file);

    // The renderer reports the graphics memory it found once it has a context.
    static void SetMeasuredGraphicsMemoryMB(int megabytes);

    static std::string_view ReachabilityName(NetworkReachability reachability);
    static std::optional<NetworkReachability> ReachabilityFromName(std::string_view name);
};

}  // namespace qf

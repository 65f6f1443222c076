// Readings of the host machine (Linux): /proc and /sys files, sysconf, the allocator's
// statistics and the routing table. The parsers take text so they can be tried on samples.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/DeviceInfo.h"

namespace qf::internal {

struct MemInfo {
    int64_t totalBytes = 0;
    int64_t availableBytes = 0;
};

// From /proc/meminfo text: MemTotal and MemAvailable (MemFree + Cached on old kernels).
MemInfo ParseMemInfo(std::string_view text);
// From /proc/cpuinfo text: the highest "cpu MHz" figure, 0 when there is none.
int ParseCpuInfoMHz(std::string_view text);
// From /proc/net/route and /proc/net/ipv6_route text: how a default route leaves the machine.
NetworkReachability ClassifyRoutes(std::string_view ipv4Routes, std::string_view ipv6Routes);

// Live readings. ReadMemInfo reads into a stack buffer, so a frequent poll allocates nothing.
MemInfo ReadMemInfo();
RuntimeHeap ReadHeap(int64_t ramTotalBytes);
NetworkReachability ReadReachability();

// Fixed facts.
std::string ReadDeviceModel();
int ReadProcessorCount();
int ReadProcessorFrequencyMHz();
int ReadGraphicsMemoryMB();  // 0 when the driver does not tell

}  // namespace qf::internal

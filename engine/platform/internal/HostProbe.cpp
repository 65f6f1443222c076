// Host readings on Linux.
#include "engine/platform/internal/HostProbe.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/NumberText.h"

namespace qf::internal {

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty text, which the callers turn into 0 or their
    // next fallback.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string_view Trim(std::string_view s) {
    // The zero byte counts as blank because device-tree strings end in one, which would otherwise
    // stay in the model name.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Calls `line(text)` for each line of `text`.
template <class Line>
void ForEachLine(std::string_view text, Line&& line) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        line(text.substr(0, end));
        // A last line without a newline has been passed on by now; text ending in a newline gives
        // no extra empty line.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// Splits a line on blanks into at most N fields; returns how many were found.
template <size_t N>
size_t Fields(std::string_view line, std::array<std::string_view, N>& out) {
    size_t n = 0;
    while (n < N) {
        // Trimming on every pass swallows runs of blanks, so columns padded with several spaces or
        // tabs do not yield empty fields.
        line = Trim(line);
        if (line.empty()) break;
        size_t end = line.find_first_of(" \t");
        out[n++] = line.substr(0, end);
        if (end == std::string_view::npos) break;
        line.remove_prefix(end);
    }
    return n;
}

int64_t Number(std::string_view text, int base = 10) {
    int64_t value = 0;
    // Parsing stops at the first character that is not a digit, so "16384 kB" gives 16384. On
    // empty, non-numeric or overflowing text, value keeps its 0.
    std::from_chars(text.data(), text.data() + text.size(), value, base);
    return value;
}

// The largest number found in `file` below each entry of `folder` (every processor's top
// frequency, every graphics card's memory); 0 when there is none.
int64_t LargestReading(const std::filesystem::path& folder, const std::filesystem::path& file) {
    int64_t best = 0;
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop rather than an exception. Entries
    // lacking the file read as empty text and count as 0.
    for (auto& entry : std::filesystem::directory_iterator(folder, ec))
        best = std::max(best, Number(Trim(ReadText(entry.path() / file))));
    return best;
}

// The kB figure of a "Key:   123 kB" line of /proc/meminfo, or -1 when `line` is another key.
int64_t MemInfoBytes(std::string_view line, std::string_view key) {
    // The colon must follow the key directly, so a longer key that merely begins with it is not
    // taken. The size test comes first to keep the index in range.
    if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ':') return -1;
    return Number(Trim(line.substr(key.size() + 1))) * 1024;
}

bool IsCarrierInterface(std::string_view name) {
    // Interfaces are told apart by name prefix alone; one that matches none of these counts as
    // local network in Consider.
    for (std::string_view prefix : {"wwan", "wwp", "rmnet", "ppp", "ccmni", "qmi", "pdp"})
        if (name.starts_with(prefix)) return true;
    return false;
}

// Where default routes leave, folded into the best reachability found so far.
void Consider(std::string_view interfaceName, NetworkReachability& best) {
    if (interfaceName == "lo") return;
    // A local network always wins and a carrier only replaces NotReachable, so the result does not
    // depend on the order of the routes.
    if (!IsCarrierInterface(interfaceName)) {
        best = NetworkReachability::ReachableViaLocalAreaNetwork;
    } else if (best == NetworkReachability::NotReachable) {
        best = NetworkReachability::ReachableViaCarrierDataNetwork;
    }
}

constexpr int64_t RouteUp = 0x1;
constexpr int64_t RouteReject = 0x200;

}  // namespace

MemInfo ParseMemInfo(std::string_view text) {
    MemInfo info;
    int64_t freeBytes = 0, cachedBytes = 0;
    // A flag rather than a test for 0, since MemAvailable may be present and truly 0.
    bool haveAvailable = false;
    ForEachLine(text, [&](std::string_view line) {
        if (int64_t v = MemInfoBytes(line, "MemTotal"); v >= 0) info.totalBytes = v;
        if (int64_t v = MemInfoBytes(line, "MemAvailable"); v >= 0) {
            info.availableBytes = v;
            haveAvailable = true;
        }
        if (int64_t v = MemInfoBytes(line, "MemFree"); v >= 0) freeBytes = v;
        if (int64_t v = MemInfoBytes(line, "Cached"); v >= 0) cachedBytes = v;
    });
    // The estimate is capped at the total so that available memory never exceeds it.
    if (!haveAvailable) info.availableBytes = std::min(info.totalBytes, freeBytes + cachedBytes);
    return info;
}

int ParseCpuInfoMHz(std::string_view text) {
    double best = 0;
    ForEachLine(text, [&](std::string_view line) {
        // The line appears once per processor, so the highest figure is kept; 2899.998 rounds to
        // 2900.
        if (!line.starts_with("cpu MHz")) return;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) return;
        std::string_view figure = Trim(line.substr(colon + 1));
        double mhz = 0;
        ReadFloatingText(figure.data(), figure.data() + figure.size(), mhz);
        best = std::max(best, mhz);
    });
    return static_cast<int>(std::lround(best));
}

NetworkReachability ClassifyRoutes(std::string_view ipv4Routes, std::string_view ipv6Routes) {
    NetworkReachability best = NetworkReachability::NotReachable;
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    ForEachLine(ipv4Routes, [&](std::string_view line) {
        std::array<std::string_view, 8> f;
        // A default route has both destination and mask zero. The header line drops out here too,
        // as its second field is a word. The field count is tested first, since missing fields
        // would be left empty.
        if (Fields(line, f) < 8 || f[1] != "00000000" || f[7] != "00000000") return;
        // Flags are printed in hex without a prefix, hence base 16: "0003" has the up bit set and
        // is considered.
        if (Number(f[3], 16) & RouteUp) Consider(f[0], best);
    });
    // Destination PrefixLength Source SourcePrefix NextHop Metric RefCnt Use Flags Iface
    ForEachLine(ipv6Routes, [&](std::string_view line) {
        std::array<std::string_view, 10> f;
        if (Fields(line, f) < 10 || f[1] != "00" || f[0] != std::string_view("00000000000000000000000000000000"))
            return;
        int64_t flags = Number(f[8], 16);
        // IPv6 tables can list default routes that refuse traffic; flags of 201 are up but
        // rejecting, and must not count as a connection.
        if ((flags & RouteUp) && !(flags & RouteReject)) Consider(f[9], best);
    });
    // Both tables fold into the same result, so a local network route in either one outranks a
    // carrier route in the other.
    return best;
}

MemInfo ReadMemInfo() {
    char buffer[8192];
    int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    // A single read is enough because the lines ParseMemInfo looks for stand near the top of the
    // file; anything beyond the buffer is dropped. A failed or empty read gives zeros.
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return n > 0 ? ParseMemInfo(std::string_view(buffer, static_cast<size_t>(n))) : MemInfo{};
}

RuntimeHeap ReadHeap(int64_t ramTotalBytes) {
#ifdef __EMSCRIPTEN__
    struct mallinfo m = ::mallinfo();  // the browser build's C library has only the older form
#else
    struct mallinfo2 m = ::mallinfo2();
#endif
    RuntimeHeap heap;
    // Adds the blocks mapped separately for large allocations to the main heap, as arena alone
    // leaves them out.
    heap.totalBytes = static_cast<int64_t>(m.arena + m.hblkhd);
    heap.freeBytes = static_cast<int64_t>(m.fordblks);
    // The heap may grow until the process's memory limits, and never past the RAM.
    heap.maxBytes = ramTotalBytes;
    // Each finite soft limit can only lower the maximum: with 16 GiB of RAM and a 4 GiB address
    // space limit, the result is 4 GiB.
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            heap.maxBytes = std::min(heap.maxBytes, static_cast<int64_t>(limit.rlim_cur));
    }
    // Keeps the maximum at or above the current size, also when the RAM total was passed as 0
    // because it could not be read.
    heap.maxBytes = std::max(heap.maxBytes, heap.totalBytes);
    return heap;
}

NetworkReachability ReadReachability() {
    return ClassifyRoutes(ReadText("/proc/net/route"), ReadText("/proc/net/ipv6_route"));
}

std::string ReadDeviceModel() {
    // Trim returns a view into the temporary text, which lives only until the end of this
    // statement, so the string copy has to be made here.
    std::string vendor(Trim(ReadText("/sys/devices/virtual/dmi/id/sys_vendor")));
    std::string product(Trim(ReadText("/sys/devices/virtual/dmi/id/product_name")));
    // A vendor without a product is not enough and falls through to the board model, then to the
    // system name and machine type, such as "Linux x86_64".
    if (!product.empty()) return vendor.empty() ? product : vendor + " " + product;
    std::string board(Trim(ReadText("/proc/device-tree/model")));
    if (!board.empty()) return board;
    utsname host{};
    if (::uname(&host) == 0) return std::string(host.sysname) + " " + host.machine;
    return "Unknown device";
}

int ReadProcessorCount() {
    long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure; callers get at least 1.
    return n > 0 ? static_cast<int>(n) : 1;
}

int ReadProcessorFrequencyMHz() {
    int64_t bestKHz = LargestReading("/sys/devices/system/cpu", "cpufreq/cpuinfo_max_freq");
    // The kernel reports this in kHz, so 3600000 becomes 3600. Without that file, the highest
    // figure in /proc/cpuinfo stands in.
    if (bestKHz > 0) return static_cast<int>(bestKHz / 1000);
    return ParseCpuInfoMHz(ReadText("/proc/cpuinfo"));
}

int ReadGraphicsMemoryMB() {
    int64_t bestBytes = LargestReading("/sys/class/drm", "device/mem_info_vram_total");
    // Whole MiB, rounded down: 8589934592 bytes give 8192. The largest card counts, not the sum of
    // all cards.
    return static_cast<int>(bestBytes / (1024L * 1024));
}

}  // namespace qf::internal

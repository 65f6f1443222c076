// Device readings: sane from the host, replaced by a settings file standing in for a phone or
// for being offline, and a broken settings file reported field by field.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/internal/HostProbe.h"
#include "tests/engine/platform/PlatformTest.h"

namespace qf::testing {
namespace {

namespace fs = std::filesystem;

// Checks the device readings at two levels. The DeviceInfo tests write a JSON settings file into
// the test's directory, load it as overrides and compare the readings with the file or with the
// host's own values. A field missing from the file keeps the host's reading, and a bad field
// yields a problem line instead of a value. The HostProbe and route tests need no fixture: they
// pass text in the form of Linux's /proc files straight to the parsers.
class DeviceInfoTest : public PlatformTest {
protected:
    // Each call overwrites the same device.json. The temporary stream closes at the end of its
    // statement, so the file is complete before the path is returned.
    fs::path Settings(const std::string& json) {
        fs::path file = dir.Path() / "device.json";
        std::ofstream(file) << json;
        return file;
    }
};

TEST_F(DeviceInfoTest, HostReadingsAreThoseOfARealMachine) {
    EXPECT_FALSE(DeviceInfo::DeviceModel().empty());
    EXPECT_GT(DeviceInfo::SystemMemoryMB(), 0);
    EXPECT_GT(DeviceInfo::GraphicsMemoryMB(), 0);
    EXPECT_GE(DeviceInfo::ProcessorCount(), 1);
    // Zero is allowed because a processor listing without a MHz line gives no frequency.
    EXPECT_GE(DeviceInfo::ProcessorFrequencyMHz(), 0);
    EXPECT_EQ(DeviceInfo::ApiLevel(), 0) << "a desktop is not an Android phone";

    RamInfo ram = DeviceInfo::Ram();
    // The division drops the remainder, so the megabyte reading must be rounded down in the same
    // way.
    EXPECT_EQ(ram.totalBytes / (1024 * 1024), DeviceInfo::SystemMemoryMB());
    EXPECT_GT(ram.availableBytes, 0);
    EXPECT_LE(ram.availableBytes, ram.totalBytes);

    RuntimeHeap heap = DeviceInfo::Heap();
    // The heap figures nest: free is part of total, and total may grow up to max.
    EXPECT_GE(heap.totalBytes, heap.freeBytes);
    EXPECT_GE(heap.maxBytes, heap.totalBytes);
}

// Sets every field to a value the host is unlikely to share, then reads each one back. The RAM
// total, 3072 * 1024 * 1024 = 3221225472, does not fit a signed 32-bit integer, so the byte counts
// need a wider type.
TEST_F(DeviceInfoTest, ASettingsFileStandsInForAPhone) {
    auto problems = DeviceInfo::LoadOverrides(Settings(R"({
        "deviceModel": "samsung SM-A515F",
        "systemMemoryMB": 3072,
        "graphicsMemoryMB": 1024,
        "processorCount": 8,
        "processorFrequencyMHz": 2000,
        "apiLevel": 30,
        "heapMaxBytes": 268435456,
        "heapTotalBytes": 134217728,
        "heapFreeBytes": 33554432,
        "ramTotalBytes": 3221225472,
        "ramAvailableBytes": 157286400,
        "internetReachability": "ReachableViaCarrierDataNetwork"
    })"));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();

    EXPECT_EQ(DeviceInfo::DeviceModel(), "samsung SM-A515F");
    EXPECT_EQ(DeviceInfo::SystemMemoryMB(), 3072);
    EXPECT_EQ(DeviceInfo::GraphicsMemoryMB(), 1024);
    EXPECT_EQ(DeviceInfo::ProcessorCount(), 8);
    EXPECT_EQ(DeviceInfo::ProcessorFrequencyMHz(), 2000);
    EXPECT_EQ(DeviceInfo::ApiLevel(), 30);
    RuntimeHeap heap = DeviceInfo::Heap();
    EXPECT_EQ(heap.maxBytes, 268435456);
    EXPECT_EQ(heap.totalBytes, 134217728);
    EXPECT_EQ(heap.freeBytes, 33554432);
    EXPECT_EQ(DeviceInfo::Ram().totalBytes, 3221225472);
    EXPECT_EQ(DeviceInfo::Ram().availableBytes, 157286400);
    EXPECT_EQ(DeviceInfo::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);

    DeviceInfo::ClearOverrides();
    // Back to the host's value, which is 0 on a desktop.
    EXPECT_EQ(DeviceInfo::ApiLevel(), 0);
    EXPECT_NE(DeviceInfo::DeviceModel(), "samsung SM-A515F");
}

TEST_F(DeviceInfoTest, BeingOfflineIsOneFieldAndTheRestStaysTheHosts) {
    // The host's values are read before the file is loaded, so they can be compared afterwards.
    int hostMemory = DeviceInfo::SystemMemoryMB();
    int hostProcessors = DeviceInfo::ProcessorCount();
    EXPECT_TRUE(DeviceInfo::LoadOverrides(Settings(R"({"internetReachability": "NotReachable"})")).empty());
    EXPECT_EQ(DeviceInfo::InternetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(DeviceInfo::SystemMemoryMB(), hostMemory);
    EXPECT_EQ(DeviceInfo::ProcessorCount(), hostProcessors);
}

// Order of precedence: an override of 400 beats the measured 2048, which in turn beats the host's
// own reading.
TEST_F(DeviceInfoTest, AMeasuredGraphicsMemoryIsUsedUnlessOverridden) {
    DeviceInfo::SetMeasuredGraphicsMemoryMB(2048);
    EXPECT_EQ(DeviceInfo::GraphicsMemoryMB(), 2048);
    DeviceInfo::SetOverrides({.graphicsMemoryMB = 400});
    EXPECT_EQ(DeviceInfo::GraphicsMemoryMB(), 400);
    // Puts the measured value back to 0 so that 2048 is not left for later tests.
    DeviceInfo::SetMeasuredGraphicsMemoryMB(0);
}

// A broken file: each bad field named, the good ones still applied.
struct BadSettingsCase {
    const char* name;
    const char* json;
    const char* problem;   // a fragment of the one problem line
    // False where the file is refused as a whole, so that even its valid apiLevel is not used.
    bool apiLevelApplied;  // the file also sets "apiLevel": 28 where it parses
};

class BadDeviceSettings : public DeviceInfoTest, public ::testing::WithParamInterface<BadSettingsCase> {};

TEST_P(BadDeviceSettings, AreReportedByFieldAndTheGoodFieldsStillApply) {
    const BadSettingsCase& c = GetParam();
    fs::path file = Settings(c.json);
    auto problems = DeviceInfo::LoadOverrides(file);
    // This has to be an assertion that stops the test, since the lines below index the first
    // problem.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(file.string()), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    // Without the override, the API level is the desktop's 0.
    EXPECT_EQ(DeviceInfo::ApiLevel(), c.apiLevelApplied ? 28 : 0);
}

// Broken JSON, a top level that is not an object and a repeated key refuse the whole file. The
// other cases lose only the bad field, named with a leading slash, and keep apiLevel 28. The
// TooLarge value, 99999999999, is beyond a 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    , BadDeviceSettings,
    ::testing::Values(BadSettingsCase{"NotJson", R"({"apiLevel": 28,)", "not valid JSON", false},
                      BadSettingsCase{"NotAnObject", R"([28])", "expected an object", false},
                      BadSettingsCase{"TextForANumber", R"({"apiLevel": 28, "systemMemoryMB": "4 GB"})",
                                      "/systemMemoryMB: expected a whole number", true},
                      BadSettingsCase{"Fraction", R"({"apiLevel": 28, "processorCount": 2.5})",
                                      "/processorCount: expected a whole number", true},
                      BadSettingsCase{"Negative", R"({"apiLevel": 28, "ramAvailableBytes": -1})",
                                      "/ramAvailableBytes: must not be negative", true},
                      BadSettingsCase{"TooLarge", R"({"apiLevel": 28, "graphicsMemoryMB": 99999999999})",
                                      "/graphicsMemoryMB: is too large", true},
                      BadSettingsCase{"UnknownReachability", R"({"apiLevel": 28, "internetReachability": "Offline"})",
                                      "/internetReachability: expected \"NotReachable\"", true},
                      BadSettingsCase{"UnknownField", R"({"apiLevel": 28, "batteryLevel": 50})",
                                      "/batteryLevel: unknown field", true},
                      // Refused whole, as the remote configuration is: which of the two was meant is unknown.
                      BadSettingsCase{"KeyTwice", R"({"apiLevel": 28, "systemMemoryMB": 3000, "systemMemoryMB": 6000})",
                                      "the key \"systemMemoryMB\" appears twice; the device's own readings stay",
                                      false}),
    [](const auto& info) { return info.param.name; });

// A load that fails must not clear the overrides already in place, so 24 survives.
TEST_F(DeviceInfoTest, AMissingSettingsFileChangesNothing) {
    DeviceInfo::SetOverrides({.apiLevel = 24});
    auto problems = DeviceInfo::LoadOverrides(dir.Path() / "absent.json");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("cannot be read"), std::string::npos);
    EXPECT_EQ(DeviceInfo::ApiLevel(), 24);
}

TEST(HostProbeTest, MemInfoGivesTotalAndAvailableBytes) {
    auto info = internal::ParseMemInfo(
        "MemTotal:       16318048 kB\nMemFree:         1000000 kB\n"
        "MemAvailable:    8000000 kB\nCached:          5000000 kB\n");
    // The LL suffix matters: 16318048 * 1024 is about 16.7 billion, which overflows a 32-bit int.
    EXPECT_EQ(info.totalBytes, 16318048LL * 1024);
    EXPECT_EQ(info.availableBytes, 8000000LL * 1024);
    // With no MemAvailable line the figure is estimated as 1000 + 500 = 1500 kB.
    auto old = internal::ParseMemInfo("MemTotal: 4000 kB\nMemFree: 1000 kB\nCached: 500 kB\n");
    EXPECT_EQ(old.availableBytes, 1500 * 1024) << "kernels without MemAvailable: free plus cache";
}

// The highest of the per-core figures is used, 2445.414 reported as 2445. Text without a "cpu MHz"
// line gives 0, and BogoMIPS must not be taken for a frequency.
TEST(HostProbeTest, CpuInfoGivesTheFastestCore) {
    EXPECT_EQ(
        internal::ParseCpuInfoMHz("processor\t: 0\ncpu MHz\t\t: 1800.000\nprocessor\t: 1\ncpu MHz\t\t: 2445.414\n"),
        2445);
    EXPECT_EQ(internal::ParseCpuInfoMHz("processor\t: 0\nBogoMIPS\t: 38.40\n"), 0);
}

// The two strings follow the layouts of /proc/net/route, which begins with a header line, and
// /proc/net/ipv6_route, which has none.
struct RouteCase {
    const char* name;
    const char* ipv4;
    const char* ipv6;
    NetworkReachability expected;
};

class RouteClassification : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteClassification, ADefaultRouteDecidesReachability) {
    EXPECT_EQ(internal::ClassifyRoutes(GetParam().ipv4, GetParam().ipv6), GetParam().expected);
}

constexpr const char* Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// A default route has an all-zero destination and mask. Flags 0003 combine up (1) and gateway (2).
const std::string LanDefault = std::string(Header) + "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n";
const std::string CarrierDefault =
    std::string(Header) + "rmnet0\t00000000\t01000A0A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
// The second table's header is cut off at its first newline, leaving one header and two rows. The
// carrier row comes first and has the lower metric, 0 against 600, so neither order nor metric may
// decide the result.
const std::string CarrierThenWifi = CarrierDefault + LanDefault.substr(LanDefault.find('\n') + 1);
// The destination and mask are not zero, so this route is up but reaches only its own subnet.
const std::string LocalOnly = std::string(Header) + "eth0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
// Flags 0002 lack the up bit, so this default route must not count.
const std::string DownDefault = std::string(Header) + "eth0\t00000000\t0101A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";
// The 00 after the first address is the prefix length, which makes this a default route. The flags
// column, 00000003, again means up and gateway.
constexpr const char* Ipv6Lan =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fe800000000000000000000000000001 "
    "00000400 00000002 00000000 00000003     eth0\n";
// This row also has an all-zero destination and prefix length, but its flags contain the reject
// bit 0x200 and lack the up bit. Looking at the destination alone would report a connection that
// is not there.
constexpr const char* Ipv6RejectOnLo =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
    "ffffffff 00000001 00000000 00200200       lo\n";

// The rows hold bare pointers into the strings above, which therefore have to live as long as the
// tests. LocalOnly is paired with the reject row, so neither table offers a usable default route.
INSTANTIATE_TEST_SUITE_P(
    , RouteClassification,
    ::testing::Values(
        RouteCase{"WifiDefault", LanDefault.c_str(), "", NetworkReachability::ReachableViaLocalAreaNetwork},
        RouteCase{"CarrierDefault", CarrierDefault.c_str(), "", NetworkReachability::ReachableViaCarrierDataNetwork},
        RouteCase{"WifiWinsOverCarrier", CarrierThenWifi.c_str(), "",
                  NetworkReachability::ReachableViaLocalAreaNetwork},
        RouteCase{"OnlyALocalSubnet", LocalOnly.c_str(), Ipv6RejectOnLo, NetworkReachability::NotReachable},
        RouteCase{"DefaultRouteDown", DownDefault.c_str(), "", NetworkReachability::NotReachable},
        RouteCase{"Ipv6Only", Header, Ipv6Lan, NetworkReachability::ReachableViaLocalAreaNetwork},
        RouteCase{"NoRoutesAtAll", "", "", NetworkReachability::NotReachable}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace qf::testing

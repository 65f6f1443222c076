// The memory monitor's states from heap and RAM readings, the phone API levels it measures on,
// unusable readings, the change event and the first measurement 2 s after start.
#include <gtest/gtest.h>

#include "tests/game/device/DeviceHarness.h"

namespace quiverfall::testing {
namespace {

using State = MemoryMonitor::MemoryState;

// Feeds chosen heap, RAM and API-level readings to the memory monitor and checks the state it
// derives, what it logs and when it announces a change. Use turns a reading into device overrides,
// which the monitor measures when asked or by itself 2 s after it starts. By default half of the
// heap and half of the RAM are free, so a case lists only the leading fields up to the last one it
// changes. The field order matters, as the cases fill them by position.
struct Reading {
    int apiLevel = 30;
    int64_t heapMax = 1000, heapTotal = 1000, heapFree = 500;
    int64_t ramTotal = 4000000000, ramAvailable = 2000000000;
};

// Starts from blank overrides instead of amending the current ones as the harness helpers do, so
// nothing from an earlier reading carries over.
void Use(const Reading& r) {
    qf::DeviceOverrides o;
    o.apiLevel = r.apiLevel;
    o.heapMaxBytes = r.heapMax;
    o.heapTotalBytes = r.heapTotal;
    o.heapFreeBytes = r.heapFree;
    o.ramTotalBytes = r.ramTotal;
    o.ramAvailableBytes = r.ramAvailable;
    qf::DeviceInfo::SetOverrides(o);
}

class MemoryMonitorTest : public DeviceTest {
protected:
    // Adds a new monitor on each call, so a test should call it once and keep the reference.
    MemoryMonitor& Monitor() { return *Make("MemoryMonitor")->AddComponent<MemoryMonitor>(); }
};

TEST_F(MemoryMonitorTest, FreeHeapAndRamGiveTheState) {
    struct Case {
        const char* name;
        Reading reading;
        State expected;
    };
    // Two cases have the same RAM share, 200 of 4000 bytes and 200 MB of 4 GB, both 0.05, but only
    // the first is critical: the absolute amount counts too. With 200 MB free, the heap decides,
    // as 0.5 gives ApproachingLimit and 0.2 gives Critical. The API cases use readings that would
    // be critical, so OK there means nothing was measured.
    const Case cases[] = {
        {"plenty free", {}, State::OK},
        {"heap 0.25, RAM 0.5", {30, 1000, 1000, 250}, State::ApproachingLimit},
        {"heap 0.5, RAM 0.05, 200 MB free", {30, 1000, 1000, 500, 4000000000, 200000000}, State::ApproachingLimit},
        {"heap 0.5, RAM 0.05, 200 bytes free", {30, 1000, 1000, 500, 4000, 200}, State::Critical},
        {"heap 0.2, RAM 0.05", {30, 1000, 1000, 200, 4000000000, 200000000}, State::Critical},
        {"heap 0.5, RAM 0.12", {30, 1000, 1000, 500, 1000000000, 120000000}, State::ApproachingLimit},
        {"API 22 never measures", {22, 1000, 1000, 0, 4000, 1}, State::OK},
        {"API 33 never measures", {33, 1000, 1000, 0, 4000, 1}, State::OK},
        {"API 23 measures", {23, 1000, 1000, 0, 4000, 1}, State::Critical},
        {"zero maximum heap", {30, 0, 1000, 0, 4000, 1}, State::OK},
        {"zero total RAM", {30, 1000, 1000, 0, 0, 0}, State::OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryMonitor& monitor = Monitor();
        // Starts from a state other than the expected one, so a monitor that failed to update
        // could not pass by chance.
        monitor.SetCurrentMemoryState(State::ApproachingLimit == c.expected ? State::OK : State::ApproachingLimit);
        Use(c.reading);
        EXPECT_EQ(monitor.GetMemoryState(true), c.expected);
        EXPECT_EQ(monitor.CriticalMemoryState(false), c.expected == State::Critical);
        // A second monitor removes itself while one exists, so each pass destroys its own and
        // clears the static handle.
        engine->DestroyImmediate(monitor.gameObject);
        MemoryMonitor::instance = {};
    }
}

TEST_F(MemoryMonitorTest, AnUnusableReadingSaysSoOnceAndNeverDividesByZero) {
    MemoryMonitor& monitor = Monitor();
    Use({30, 0, 1000, 0});
    monitor.EvaluateMemoryState();
    EXPECT_EQ(monitor.CurrentMemoryState(), State::OK);
    EXPECT_EQ(qf::PlatformLog::Count("memory reading unusable"), 1u);
    // The percentage is logged only after a usable reading, so its absence shows that the division
    // was not reached.
    EXPECT_FALSE(qf::PlatformLog::Contains("heapPercent"));
}

TEST_F(MemoryMonitorTest, TheMeasurementIsLoggedWithTheFreeRamInBytes) {
    MemoryMonitor& monitor = Monitor();
    Use({30, 1000, 1000, 250, 8000000000, 4000000000});
    monitor.EvaluateMemoryState();
    // The allocated heap is the total less the free part: 1000 - 250 = 750, which leaves 0.25 of
    // the maximum.
    EXPECT_TRUE(qf::PlatformLog::Contains("ZQ >> maxHeap:1000 totalMemory:1000 freeMemory:250 allocatedHeap:750"));
    EXPECT_TRUE(qf::PlatformLog::Contains("ZQ >> checking CantServeAd heapPercent 0.25"));
    // 4 GB free saturates a 32-bit count.
    EXPECT_TRUE(qf::PlatformLog::Contains("ZQ >> checking Ram:8000000000 freeRam:2147483647"));
    // Only the logged number is capped; the fields keep the full byte counts.
    EXPECT_EQ(monitor.totalRam, 8000000000);
    EXPECT_EQ(monitor.availableRam, 4000000000);
    monitor.GetMemoryState(false);
    EXPECT_TRUE(qf::PlatformLog::Contains("ZQ >> checking CantServeAd ApproachingLimit"));
}

TEST_F(MemoryMonitorTest, OnlyAChangeOfStateIsAnnounced) {
    MemoryMonitor& monitor = Monitor();
    std::vector<State> heard;
    // The event is static and outlives this monitor, so the harness removes the listener after the
    // test.
    MemoryMonitor::OnMemoryStateChanged.AddListener([&](State s) { heard.push_back(s); });
    // The monitor already starts at OK, so this call is silent, as is the repeated Critical below.
    monitor.SetCurrentMemoryState(State::OK);
    monitor.SetCurrentMemoryState(State::Critical);
    monitor.SetCurrentMemoryState(State::Critical);
    monitor.SetCurrentMemoryState(State::OK);
    EXPECT_EQ(heard, (std::vector<State>{State::Critical, State::OK}));
}

TEST_F(MemoryMonitorTest, TheFirstMeasurementComesTwoSecondsAfterStart) {
    // 100 free of 1000 is a heap share of 0.1, which is critical even with half of the RAM free.
    Use({30, 1000, 1000, 100});
    MemoryMonitor& monitor = Monitor();
    Seconds(1.9f);
    EXPECT_EQ(monitor.CurrentMemoryState(), State::OK);
    Seconds(0.2f);
    EXPECT_EQ(monitor.CurrentMemoryState(), State::Critical);
}

TEST_F(MemoryMonitorTest, InstanceFindsOrMakesTheOneMonitor) {
    MemoryMonitor& made = MemoryMonitor::Instance();
    EXPECT_EQ(made.gameObject->name, "MemoryMonitor");
    EXPECT_EQ(&MemoryMonitor::Instance(), &made);
    // The handle shows whether the newcomer was destroyed; the first monitor has to remain the
    // instance.
    qf::Handle<qf::GameObject> second(Make("Another")->AddComponent<MemoryMonitor>()->gameObject);
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(&MemoryMonitor::Instance(), &made);
}

TEST_F(MemoryMonitorTest, ABadFieldOfTheDeviceFileIsNamedAndTheHostReadingKept) {
    const int hostMemory = qf::DeviceInfo::SystemMemoryMB();
    const std::string file = dataDir / "phone.json";
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fputs(R"({"systemMemoryMB": "lots", "apiLevel": 30})", f);
    // Closing the file writes out the buffered text, so it must happen before LoadOverrides reads
    // it.
    std::fclose(f);
    std::vector<std::string> problems = qf::DeviceInfo::LoadOverrides(file);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("phone.json"), std::string::npos);
    EXPECT_NE(problems[0].find("systemMemoryMB"), std::string::npos);
    EXPECT_EQ(qf::DeviceInfo::SystemMemoryMB(), hostMemory);
    // One bad field does not discard the file: the valid API level beside it still takes effect.
    EXPECT_EQ(qf::DeviceInfo::ApiLevel(), 30);
}

}  // namespace
}  // namespace quiverfall::testing

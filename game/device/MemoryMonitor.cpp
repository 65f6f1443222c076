// Memory measurement: the heap and RAM readings the device reports, the fractions left free and
// the state they give.
#include "game/device/MemoryMonitor.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "game/shared/Logger.h"

namespace quiverfall {

// Turns heap and RAM readings into one of three memory states and tells listeners when that state
// changes. Awake keeps a single monitor, Start schedules the first measurement, and GetMemoryState
// can ask for a fresh one. EvaluateMemoryState reads the device, works out the free fractions,
// passes them to Classify and stores the answer through SetCurrentMemoryState, which raises the
// event.
void MemoryMonitor::Reflect(qf::TypeBuilder<MemoryMonitor>& t) {
    t.Method("EvaluateMemoryState", &MemoryMonitor::EvaluateMemoryState);
}

namespace {
constexpr float kFirstMeasureDelay = 2;

// Bytes as a 32-bit count; more than fits reads as the largest one.
int32_t Saturated(double bytes) {
    // The limits are tested before the cast because converting a double outside the int32_t range
    // is undefined behaviour. For example, 3000000000 bytes comes back as 2147483647.
    if (bytes >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (bytes <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(bytes);
}
}  // namespace

MemoryMonitor& MemoryMonitor::Instance() {
    if (MemoryMonitor* live = instance.Get()) return *live;
    qf::Engine& engine = qf::Engine::Current();
    // A monitor placed in the scene may not have published itself yet, so the scene is searched
    // before a new one is created.
    MemoryMonitor* found = engine.FindObjectOfType<MemoryMonitor>();
    if (!found) found = engine.CreateGameObject("MemoryMonitor")->AddComponent<MemoryMonitor>();
    instance = found;
    return *found;
}

void MemoryMonitor::Awake() {
    // A second monitor, such as one that arrives with another scene, removes its whole object and
    // leaves the published one in place.
    if (instance && instance.Get() != this) {
        qf::Engine::Current().Destroy(gameObject);
        return;
    }
    instance = this;
    qf::Engine::Current().DontDestroyOnLoad(gameObject);
}

void MemoryMonitor::Start() {
    Invoke("EvaluateMemoryState", kFirstMeasureDelay, [this] { EvaluateMemoryState(); });
}

void MemoryMonitor::SetCurrentMemoryState(MemoryState state) {
    if (state == currentMemoryState) return;
    // Stored before the event is raised, so a listener that reads CurrentMemoryState already sees
    // the new value.
    currentMemoryState = state;
    OnMemoryStateChanged.Invoke(state);
}

const char* MemoryMonitor::StateName(MemoryState state) {
    switch (state) {
        case MemoryState::OK:
            return "OK";
        case MemoryState::ApproachingLimit:
            return "ApproachingLimit";
        case MemoryState::Critical:
            return "Critical";
    }
    return "OK";
}

MemoryMonitor::MemoryState MemoryMonitor::Classify(double heapPercent, double ramPercent, int32_t freeRam) {
    if (heapPercent < CriticalHeapThreshold || ramPercent < CriticalRamThreshold)
        return heapPercent > 0.2 && freeRam > 300 ? MemoryState::ApproachingLimit : MemoryState::Critical;
    // The comparisons are strict: heap 0.25 with RAM 0.5 is ApproachingLimit, while heap at
    // exactly 0.3 with RAM at exactly 0.15 is OK.
    if (heapPercent < NearCriticalHeapThreshold || ramPercent < NearCriticalRamThreshold)
        return MemoryState::ApproachingLimit;
    return MemoryState::OK;
}

void MemoryMonitor::EvaluateMemoryState() {
    const int api = qf::DeviceInfo::ApiLevel();
    // On an API level outside the list nothing is measured: the state returns to OK, and totalRam
    // and availableRam keep their earlier values.
    if (std::find(supportedSDKs.begin(), supportedSDKs.end(), api) == supportedSDKs.end()) {
        SetCurrentMemoryState(MemoryState::OK);
        return;
    }
    const qf::RuntimeHeap heap = qf::DeviceInfo::Heap();
    const qf::RamInfo ram = qf::DeviceInfo::Ram();
    const int64_t maxHeap = heap.maxBytes;
    const int64_t allocatedHeap = heap.totalBytes - heap.freeBytes;
    totalRam = ram.totalBytes;
    availableRam = ram.availableBytes;
    const qf::RuntimeHeap again = qf::DeviceInfo::Heap();
    Logger::Log("ZQ >> maxHeap:" + std::to_string(maxHeap) + " totalMemory:" + std::to_string(again.totalBytes) +
                " freeMemory:" + std::to_string(again.freeBytes) + " allocatedHeap:" + std::to_string(allocatedHeap));
    // A reading of nothing says the platform could not measure, not that memory is gone.
    if (maxHeap <= 0 || totalRam <= 0) {
        qf::PlatformLog::Warning("ZQ >> memory reading unusable (maxHeap:" + std::to_string(maxHeap) +
                                 " totalRam:" + std::to_string(totalRam) + "), taken as OK");
        SetCurrentMemoryState(MemoryState::OK);
        return;
    }
    // Usage is set against the maximum the heap may grow to, not its current size. With a maximum
    // of 256 MB, 128 MB claimed and 28 MB of that free, 100 MB is in use and the free fraction is
    // about 0.61.
    const double heapPercent = 1.0 - static_cast<double>(allocatedHeap) / static_cast<double>(maxHeap);
    const double ramPercent = 1.0 - static_cast<double>(totalRam - availableRam) / static_cast<double>(totalRam);
    Logger::Log("ZQ >> checking CantServeAd heapPercent " + std::to_string(heapPercent));
    Logger::Log("ZQ >> checking CantServeAd ramPercent " + std::to_string(ramPercent));
    const int32_t freeRam = Saturated(ramPercent * static_cast<double>(totalRam));
    Logger::Log("ZQ >> checking Ram:" + std::to_string(totalRam) + " freeRam:" + std::to_string(freeRam));
    SetCurrentMemoryState(Classify(heapPercent, ramPercent, freeRam));
}

bool MemoryMonitor::CriticalMemoryState(bool recalculate) {
    return GetMemoryState(recalculate) == MemoryState::Critical;
}

MemoryMonitor::MemoryState MemoryMonitor::GetMemoryState(bool recalculate) {
    // Without a recalculation the answer is the stored state, which is OK until something changes
    // it.
    if (recalculate) EvaluateMemoryState();
    Logger::Log(std::string("ZQ >> checking CantServeAd ") + StateName(currentMemoryState));
    return currentMemoryState;
}

}  // namespace quiverfall

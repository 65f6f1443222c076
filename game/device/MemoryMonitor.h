// The memory monitor: measures the runtime heap and the device RAM (on the phone API levels it
// knows), classifies what is left as OK, approaching the limit or critical, and announces every
// change. Measures once, 2 s after it starts, then only when asked. One per game, kept across
// scene loads.
#pragma once

#include <array>
#include <cstdint>

#include "engine/content/ContentFwd.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace quiverfall {

class MemoryMonitor : public qf::Component {
    QF_COMPONENT(MemoryMonitor)
public:
    enum class MemoryState { OK = 0, ApproachingLimit = 1, Critical = 2 };
    QF_ENUM_NAMES(MemoryState, OK, ApproachingLimit, Critical)

    static void Reflect(qf::TypeBuilder<MemoryMonitor>& t);

    // Fractions of free memory.
    static constexpr double CriticalHeapThreshold = 0.2;
    static constexpr double CriticalRamThreshold = 0.1;
    static constexpr double NearCriticalHeapThreshold = 0.3;
    static constexpr double NearCriticalRamThreshold = 0.15;
    // The Android API levels on which measuring is done.
    static constexpr std::array<int, 10> supportedSDKs = {32, 31, 30, 29, 28, 27, 26, 25, 24, 23};

    static inline qf::Handle<MemoryMonitor> instance;
    static inline qf::Event<MemoryState> OnMemoryStateChanged;

    // The live monitor: the published one, else one found in the scene, else a new object
    // "MemoryMonitor" carrying one.
    static MemoryMonitor& Instance();

    MemoryState CurrentMemoryState() const { return currentMemoryState; }
    // Raises OnMemoryStateChanged only when the state changes.
    void SetCurrentMemoryState(MemoryState state);

    // The last RAM reading, in bytes.
    int64_t totalRam = 0;
    int64_t availableRam = 0;

    bool CriticalMemoryState(bool recalculate);
    MemoryState GetMemoryState(bool recalculate);
    void EvaluateMemoryState();

    // The state of free heap and RAM fractions, with `freeRam` bytes of RAM free.
    static MemoryState Classify(double heapPercent, double ramPercent, int32_t freeRam);
    static const char* StateName(MemoryState state);

    void Awake() override;
    void Start() override;

private:
    MemoryState currentMemoryState = MemoryState::OK;
};

}  // namespace quiverfall

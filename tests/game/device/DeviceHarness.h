// A headless engine standing in for a given phone: device readings from overrides, and every
// process-wide switch the device code touches back at its start value around each test.
#pragma once

#include "engine/platform/AppEvents.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/QualitySettings.h"
#include "game/device/MemoryMonitor.h"
#include "game/device/RenderSettingsManager.h"
#include "game/shared/Constant.h"
#include "tests/game/GameTest.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::testing {

class DeviceTest : public GameTest {
protected:
    void SetUp() override { ResetSwitches(); }
    void TearDown() override {
        EngineTest::TearDown();
        ResetSwitches();
    }
    // The game's process-wide values and the engine's device switches, as at a launch.
    static void ResetSwitches() {
        ResetProcessState();
        qf::DeviceInfo::ClearOverrides();
        qf::QualitySettings::ResetToDefaults();
        qf::AppEvents::ResetToDefaults();
    }

    // A phone of this much memory (MB), graphics memory (MB), processors and top frequency (MHz).
    static void Phone(int ramMB, int gpuMB, int cores = 8, int mhz = 2000) {
        qf::DeviceOverrides o = qf::DeviceInfo::Overrides();
        o.systemMemoryMB = ramMB;
        o.graphicsMemoryMB = gpuMB;
        o.processorCount = cores;
        o.processorFrequencyMHz = mhz;
        qf::DeviceInfo::SetOverrides(o);
    }
    static void AvailableRamMB(int64_t megabytes) {
        qf::DeviceOverrides o = qf::DeviceInfo::Overrides();
        o.ramTotalBytes = int64_t(4000) * 1048576;
        o.ramAvailableBytes = megabytes * 1048576;
        qf::DeviceInfo::SetOverrides(o);
    }
};

}  // namespace quiverfall::testing

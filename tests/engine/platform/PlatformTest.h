// A test with every platform service back at its start values and the log captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/Browser.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/QualitySettings.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {

inline void ResetPlatform() {
    AppEvents::ResetToDefaults();
    Browser::ResetToDefaults();
    DeviceInfo::ClearOverrides();
    Haptics::ResetToDefaults();
    QualitySettings::ResetToDefaults();
}

class PlatformTest : public ::testing::Test {
protected:
    PlatformTest() {
        ResetPlatform();
        PlatformLog::SetEcho(false);
        PlatformLog::StartCapture();
    }
    ~PlatformTest() override {
        ResetPlatform();
        PlatformLog::StopCapture();
        PlatformLog::SetEcho(true);
    }
    TempDir dir;
};

// Sets an environment variable for one scope, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous)
            ::setenv(name, previous->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

}  // namespace qf::testing

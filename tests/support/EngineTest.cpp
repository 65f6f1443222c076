// Test support: a fresh engine and a temporary folder per test.
#include "tests/support/EngineTest.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "engine/platform/PreferenceStore.h"

namespace qf::testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id keeps concurrently running test programs apart, and the counter separates
    // folders within one process.
    path = std::filesystem::temp_directory_path() /
           ("quiverfall-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A reused process id could otherwise inherit files from a run that died before cleanup.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    // With an error code, a failed removal doesn't throw, which would terminate the program from a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("QF_SOURCE_DIR")) return dir;
    return QF_SOURCE_DIR_DEFAULT;
}

std::filesystem::path FixturesDir() {
    return SourceDir() / "tests" / "fixtures";
}

EngineTest::EngineTest() : engine(std::make_unique<Engine>()) {
    PlatformLog::SetEcho(false);
    PlatformLog::StartCapture();
    PreferenceStore::OpenShared(dataDir.Path());
}

void EngineTest::TearDown() {
    engine.reset();
    PreferenceStore::CloseShared();
}

EngineTest::~EngineTest() {
    // Does nothing if TearDown already ran; an override that skips the base version still gets the
    // engine destroyed before dataDir.
    engine.reset();
    PreferenceStore::CloseShared();
    PlatformLog::StopCapture();
    PlatformLog::SetEcho(true);
}

}  // namespace qf::testing

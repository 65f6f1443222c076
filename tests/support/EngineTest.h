// A fresh engine per test, a temporary data folder with its own preference store, and the log captured, so tests read
// what the game wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qf::testing {

// A folder under the system's temporary directory, removed at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path; }
    std::string operator/(const std::string& name) const { return (path / name).string(); }

private:
    std::filesystem::path path;
};

// The source tree (for assets and fixtures), from QF_SOURCE_DIR or the build's own setting.
std::filesystem::path SourceDir();
std::filesystem::path FixturesDir();

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;
    // The engine goes before the fixture's members, which components may still write to.
    void TearDown() override;

    // A new active object (optionally under a parent) in the running scene.
    GameObject* Make(const std::string& name = "Object", Transform* parent = nullptr) {
        return engine->CreateGameObject(name, parent);
    }
    void Frames(int n) { engine->StepFrames(n); }
    void Seconds(float s) { engine->StepSeconds(s); }

    TempDir dataDir;  // holds this test's preference store, so no test sees another's values
    std::unique_ptr<Engine> engine;
};

}  // namespace qf::testing

// The base of the game's tests: a fresh engine per test (EngineTest), and every process-wide
// value of the game at its start value before the test and again after it, as at a launch.
#pragma once

#include "game/scenes/ProcessState.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::testing {

class GameTest : public qf::testing::EngineTest {
protected:
    GameTest() { ResetProcessState(); }
    ~GameTest() override { ResetProcessState(); }
};

}  // namespace quiverfall::testing

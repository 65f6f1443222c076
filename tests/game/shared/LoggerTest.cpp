// The switchable log: information and warnings while switched on, error lines never.
#include <gtest/gtest.h>

#include "game/shared/Logger.h"
#include "tests/game/GameTest.h"
#include "tests/support/EngineTest.h"

namespace quiverfall {
namespace {

class LoggerTest : public testing::GameTest {};

TEST_F(LoggerTest, WritesInformationAndWarningsOnlyWhileSwitchedOn) {
    Logger::Log("Level is 1");
    Logger::LogWarning("careful");
    Logger::LogError("dropped on purpose");
    Logger::canLog = false;
    Logger::Log("silent");
    auto& lines = qf::PlatformLog::Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::make_pair(qf::LogLevel::Info, std::string("Level is 1")));
    EXPECT_EQ(lines[1], std::make_pair(qf::LogLevel::Warning, std::string("careful")));
}

}  // namespace
}  // namespace quiverfall

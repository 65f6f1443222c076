/*
 * Gives tests two ways to run the game: RunGame and Query build shell commands and share
 * ReadCommand, while RunHere calls the app's Run in this process and captures its output and log.
 */
#include "tests/app/GameRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "app/App.h"
#include "app/Options.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {

// `status` is the raw wait status from pclose, so callers need WIFEXITED and WEXITSTATUS to get
// the exit code.
std::string ReadCommand(const std::string& command, int& status) {
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    status = pclose(pipe);
    return out;
}

std::string RunGame(const std::string& args, int& status, GameOutput output) {
    // Order matters in the last case: errors are first pointed at the pipe, then standard output
    // is dropped. Reversed, both would vanish.
    const char* redirect = output == GameOutput::Standard            ? " 2>/dev/null"
                           : output == GameOutput::StandardAndErrors ? " 2>&1"
                                                                     : " 2>&1 >/dev/null";
    return ReadCommand(std::string(QF_GAME_BINARY) + " " + args + redirect, status);
}

std::string Query(const std::string& db, const std::string& sql) {
    // The double quotes around the SQL let it hold single-quoted literals.
    const std::string command = "sqlite3 '" + db + "' \"" + sql + "\"";
    int status = 0;
    std::string out = ReadCommand(command, status);
    EXPECT_EQ(status, 0) << command;
    return out;
}

HereRun RunHere(std::vector<std::string> args) {
    // Must outlive Run, which keeps its stores in this folder.
    qf::testing::TempDir data;
    args.insert(args.end(), {"--headless", "--data-dir", data.Path().string()});
    ParseResult parsed = ParseOptions(args);
    EXPECT_EQ(parsed.error, "");
    qf::PlatformLog::StartCapture();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Run(parsed.options), 0);
    HereRun run;
    run.out = ::testing::internal::GetCapturedStdout();
    // Lines are copied out while the capture is still on.
    for (const auto& [level, line] : qf::PlatformLog::Lines()) run.log += line + "\n";
    qf::PlatformLog::StopCapture();
    // The assets root is process-wide, so a run given --assets would otherwise affect later tests.
    qf::Resources::SetAssetsRoot(qf::Resources::DefaultAssetsRoot());
    return run;
}

}  // namespace quiverfall::app

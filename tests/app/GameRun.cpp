/*
 * Lets tests run the game in two ways and look at what it leaves. RunGame and Query build shell
 * command lines and pass them to ReadCommand, which collects the output through a pipe. RunHere
 * calls the app's Run inside the test process instead, so it captures stdout and the platform log
 * around the call and resets the assets root after it. The remaining helpers read or rewrite JSON
 * in an assets folder, so a test can alter levels before a run.
 */
#include "tests/app/GameRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "app/Options.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {

std::string ReadCommand(const std::string& command, int& status) {
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    // This is the raw wait status, not the exit code: on Linux an exit code of 2 arrives as 512.
    // Comparing with 0 works directly; any other code needs WIFEXITED and WEXITSTATUS.
    status = pclose(pipe);
    return out;
}

std::string RunGame(const std::string& args, int& status, GameOutput output) {
    // Order matters in the last form: stderr is pointed at the pipe first, then stdout is dropped.
    // Reversed, both would go to /dev/null.
    const char* redirect = output == GameOutput::Standard            ? " 2>/dev/null"
                           : output == GameOutput::StandardAndErrors ? " 2>&1"
                                                                     : " 2>&1 >/dev/null";
    return ReadCommand(std::string(QF_GAME_BINARY) + " " + args + redirect, status);
}

std::string Query(const std::string& db, const std::string& sql) {
    const std::string command = "sqlite3 '" + db + "' \"" + sql + "\"";
    int status = 0;
    std::string out = ReadCommand(command, status);
    EXPECT_EQ(status, 0) << command;
    return out;
}

void CopyGameAssets(const std::filesystem::path& to) {
    std::filesystem::copy(qf::testing::SourceDir() / "assets", to, std::filesystem::copy_options::recursive);
}

namespace {
// Parsing with exceptions off turns bad JSON into a discarded value, which is not an object, so
// LastLevelOfStage then returns its -1 indices.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    return nlohmann::json::parse(in, nullptr, false);
}
}  // namespace

StageLevel LastLevelOfStage(const std::filesystem::path& assets, int stage) {
    const nlohmann::json stages = ReadJson(assets / "config" / "stages.json");
    StageLevel found;
    if (!stages.is_object() || !stages["stages"].is_array() || stage < 0 ||
        static_cast<size_t>(stage) >= stages["stages"].size())
        return found;
    const nlohmann::json& levels = stages["stages"][static_cast<size_t>(stage)]["levelname"];
    if (!levels.is_array() || levels.empty()) return found;
    found.stage = stage;
    found.index = static_cast<int>(levels.size()) - 1;
    found.name = levels.back().get<std::string>();
    return found;
}

void SetEnemyHealth(const std::filesystem::path& assets, const std::string& level, int health) {
    const std::filesystem::path file = assets / "LevelsNew" / (level + ".json");
    nlohmann::json content = ReadJson(file);
    // The enemy entries are the objects that name a prefab, wherever the level data keeps them.
    auto visit = [health](auto& self, nlohmann::json& node) -> void {
        // The walk continues below a matched node, so nested entries are changed too.
        if (node.is_object() && node.contains("enemiesPrefab")) node["health"] = health;
        if (node.is_structured())
            for (auto& child : node) self(self, child);
    };
    visit(visit, content);
    std::ofstream(file) << content.dump(2);
}

int CountLines(const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    int n = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find(part) != std::string::npos) ++n;
    return n;
}

HereRun RunHere(std::vector<std::string> args) {
    qf::testing::TempDir data;
    args.insert(args.end(), {"--headless", "--data-dir", data.Path().string()});
    ParseResult parsed = ParseOptions(args);
    EXPECT_EQ(parsed.error, "");
    qf::PlatformLog::StartCapture();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Run(parsed.options), 0);
    HereRun run;
    run.out = ::testing::internal::GetCapturedStdout();
    for (const auto& [level, line] : qf::PlatformLog::Lines()) run.log += line + "\n";
    qf::PlatformLog::StopCapture();
    // The assets root outlives the run, so a folder given with --assets must not carry over into
    // the next test.
    qf::Resources::SetAssetsRoot(qf::Resources::DefaultAssetsRoot());
    return run;
}

}  // namespace quiverfall::app

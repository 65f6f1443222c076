// The command line: good options parse, bad ones are refused with a message naming them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "app/Options.h"

namespace quiverfall::app {
namespace {

TEST(OptionsTest, ParsesARunDescription) {
    auto r = ParseOptions({"--headless", "--level", "1:3", "--seconds", "10", "--data-dir", "/tmp/d", "--seed", "9"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.level, std::make_pair(1, 3));
    EXPECT_DOUBLE_EQ(*r.options.seconds, 10);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(*r.options.seed, 9u);
}

TEST(OptionsTest, RefusesMalformedValuesNamingThem) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    for (const Case& c : {Case{{"--level", "1"}, "STAGE:INDEX"}, Case{{"--level", "a:b"}, "STAGE:INDEX"},
                          Case{{"--seconds", "ten"}, "--seconds"}, Case{{"--frames", "-3"}, "--frames"},
                          Case{{"--data-dir"}, "needs a value"}, Case{{"--fly"}, "unknown option"}}) {
        auto r = ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

// Runs the real executable and returns what it printed on standard output.
std::string RunGame(const std::string& args, int& status) {
    std::string command = std::string(QF_GAME_BINARY) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    status = pclose(pipe);
    return out;
}

TEST(HeadlessRunTest, PrintsOneSummaryLineWithFramesAndPhysicsSteps) {
    int status = 0;
    std::string out = RunGame("--headless --frames 120", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("120 frames, 100 physics steps"), std::string::npos) << out;
}

TEST(HeadlessRunTest, HelpListsTheOptionsAndBadOptionsFail) {
    int status = 0;
    EXPECT_NE(RunGame("--help", status).find("--validate-content"), std::string::npos);
    EXPECT_EQ(status, 0);
    RunGame("--frames", status);
    EXPECT_NE(status, 0);
}

}  // namespace
}  // namespace quiverfall::app

// Recorded runs played back: a bot run and a window run replay headless, without the bot, to the
// same preference store (every key, type and value) and the same analytics events in order; and
// what a replay refuses: changed assets, a data folder that holds stores, a broken header, a
// path that cannot be recorded to, lines it cannot apply.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/app/GameRun.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {
namespace {

std::string Prefs(const std::string& data) {
    return Query(data + "/prefs.db", "select key, kind, typeof(value), quote(value) from prefs order by key, kind");
}
std::string Events(const std::string& data) {
    return Query(data + "/analytics.db",
                 "select kind, event_id, status, flow, currency, item_type, item_id, action, ad_type, network, "
                 "placement, error, amount, time from events order by id");
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

std::string Replay(const std::string& args, int& status) {
    return RunGame("--replay " + args, status, GameOutput::StandardAndErrors);
}

class ReplayTest : public ::testing::Test {
protected:
    qf::testing::TempDir dir;
    std::string Sub(const char* name) { return (dir.Path() / name).string(); }
};

TEST_F(ReplayTest, ABotRunReplayedWithoutTheBotLeavesTheSameStoresAndEvents) {
    int status = 0;
    const std::string played = RunGame(
        "--headless --bot --seconds 50 --seed 11 --data-dir '" + Sub("played") + "' --record '" + Sub("run.txt") + "'",
        status);
    ASSERT_EQ(status, 0) << played;
    ASSERT_NE(played.find("bot: stage 0 level 0 won"), std::string::npos) << played;
    const std::string replayed = Replay("'" + Sub("run.txt") + "' --data-dir '" + Sub("replayed") + "'", status);
    ASSERT_EQ(status, 0) << replayed;
    EXPECT_EQ(replayed.find("bot:"), std::string::npos) << "no bot plays a replay";
    EXPECT_NE(Prefs(Sub("played")), "");
    EXPECT_EQ(Prefs(Sub("played")), Prefs(Sub("replayed")));
    EXPECT_NE(Events(Sub("played")), "");
    EXPECT_EQ(Events(Sub("played")), Events(Sub("replayed")));
}

// A run in the window, where SDL's off-screen driver stands in for a display (the driver's own
// allocations are not ours to check for leaks); empty when there is no window to open.
std::string WindowRun(const std::string& args, int& status) {
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string before = sanitizer ? sanitizer : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ASAN_OPTIONS", (before.empty() ? std::string("detect_leaks=0") : before + ":detect_leaks=0").c_str(), 1);
    std::string played = RunGame(args, status);
    unsetenv("SDL_VIDEODRIVER");
    if (sanitizer)
        setenv("ASAN_OPTIONS", before.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    return played.find("no window") != std::string::npos ? std::string() : played;
}

// The window gives frames of uneven length and ads left for the player to close. The first
// launch answers the consent form by a tap; the second shows the app-open ad, which the player
// closes by a tap on the overlay's close control. Each launch replays headless to the stores and
// events it left (a replay starts from the preference store the launch began with).
TEST_F(ReplayTest, AWindowRunReplaysHeadlessToTheSameResult) {
    int status = 0;
    const std::string played =
        WindowRun("--bot --seconds 25 --data-dir '" + Sub("played") + "' --record '" + Sub("run.txt") + "'", status);
    if (played.empty()) GTEST_SKIP() << "no window";
    ASSERT_EQ(status, 0) << played;
    const std::string run = Read(Sub("run.txt"));
    EXPECT_NE(run.find("ads {\"closeWhenWatched\":false}"), std::string::npos) << "the player closes ads";
    EXPECT_NE(run.find("pressed \"ConsentAccept\""), std::string::npos);
    std::string replayed = Replay("'" + Sub("run.txt") + "' --data-dir '" + Sub("replayed") + "'", status);
    ASSERT_EQ(status, 0) << replayed;
    EXPECT_EQ(Prefs(Sub("played")), Prefs(Sub("replayed")));
    const std::string firstEvents = Events(Sub("played"));
    EXPECT_EQ(firstEvents, Events(Sub("replayed")));

    // The second launch, with the shipped ad settings but an app-open ad that always fills (so
    // there is one to close): every other outcome, latencies and the other formats' fills and
    // failures, is drawn as they say. It runs for a count of frames rather than seconds of the
    // wall clock, so a slow machine still reaches the close (about 7 s of the game's clock in).
    nlohmann::json ads = nlohmann::json::parse(Read(qf::testing::SourceDir() / "assets" / "config" / "ad_sdk.json"));
    ads["formats"]["appOpen"]["fill"] = 1;
    Write(Sub("ads.json"), ads.dump(2));
    const std::string second = WindowRun("--bot --frames 720 --ad-settings '" + Sub("ads.json") + "' --data-dir '" +
                                             Sub("played") + "' --record '" + Sub("second.txt") + "'",
                                         status);
    ASSERT_EQ(status, 0) << second;
    const std::string secondRun = Read(Sub("second.txt"));
    EXPECT_NE(secondRun.find("pressed \"AdClose\""), std::string::npos) << "the player closed the app-open ad";
    replayed = Replay("'" + Sub("second.txt") + "' --data-dir '" + Sub("replayed-second") + "'", status);
    ASSERT_EQ(status, 0) << replayed;
    EXPECT_EQ(Prefs(Sub("played")), Prefs(Sub("replayed-second")));
    EXPECT_EQ(Events(Sub("played")), firstEvents + Events(Sub("replayed-second")));
}

TEST_F(ReplayTest, WhatAReplayRefuses) {
    int status = 0;
    const std::string assets = (qf::testing::FixturesDir() / "journey").string();
    std::filesystem::copy(assets, Sub("assets"), std::filesystem::copy_options::recursive);
    RunGame("--headless --seconds 3 --assets '" + Sub("assets") + "' --data-dir '" + Sub("played") + "' --record '" +
                Sub("run.txt") + "'",
            status);
    ASSERT_EQ(status, 0);
    const std::string run = Read(Sub("run.txt"));

    // A data folder that already holds a player's stores.
    std::string out =
        Replay("'" + Sub("run.txt") + "' --assets '" + Sub("assets") + "' --data-dir '" + Sub("played") + "'", status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("already holds stores (prefs.db)"), std::string::npos) << out;

    // A broken header names the field; another version is named too.
    const struct {
        std::string from, to, says;
    } broken[] = {
        {"seed ", "seed \"x\"\nignored ", "header field \"seed\": expected a whole number"},
        {"quiverfall-run 1", "quiverfall-run 7", "format version 7, this program plays version 1"},
        {"start {", "start [1]\nx {", "header field \"start\""},
        {"device {", "device {\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + ", ",
         "header field \"device\": nested more than 256 levels deep"},
    };
    for (const auto& c : broken) {
        std::string text = run;
        text.replace(text.find(c.from), c.from.size(), c.to);
        Write(Sub("broken.txt"), text);
        out = Replay("'" + Sub("broken.txt") + "' --assets '" + Sub("assets") + "' --data-dir '" + Sub("fresh") + "'",
                     status);
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.to;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }

    // A line that cannot be applied plays the rest and says the replay is not exact.
    Write(Sub("odd.txt"), run + "f 0.0166\njump 3\ntap \"NoSuchControl\"\n");
    out = Replay("'" + Sub("odd.txt") + "' --assets '" + Sub("assets") + "' --data-dir '" + Sub("odd") + "'", status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("the replay is not exact"), std::string::npos) << out;
    EXPECT_NE(out.find("unknown line \"jump\""), std::string::npos) << out;

    // A changed asset, named.
    std::ofstream(Sub("assets") + "/config/stages.json", std::ios::app) << " ";
    out = Replay("'" + Sub("run.txt") + "' --assets '" + Sub("assets") + "' --data-dir '" + Sub("other") + "'", status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("the assets differ from those it was recorded with"), std::string::npos) << out;
    EXPECT_NE(out.find("config/stages.json changed"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(Sub("other") + "/prefs.db")) << "nothing played";

    // A path that cannot be recorded to stops the run before anything plays.
    out = RunGame("--headless --seconds 3 --data-dir '" + Sub("never") + "' --record '" + Sub("no/such/run.txt") + "'",
                  status, GameOutput::StandardAndErrors);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("cannot be written"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(Sub("never") + "/prefs.db"));
}

}  // namespace
}  // namespace quiverfall::app

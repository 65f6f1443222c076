// The bot plays the real game headless: from the first scene of a fresh data folder through the
// menu into the first level, which it wins, and one level straight from --level.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/app/GameRun.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {
namespace {

TEST(BotScenarioTest, FromTheFirstSceneTheBotTapsPlayAndWinsTheFirstLevel) {
    qf::testing::TempDir data;
    int status = 0;
    const std::string out =
        RunGame("--headless --seed 5 --bot-levels 1 --data-dir '" + data.Path().string() + "'", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("bot: stage 0 level 0 won in "), std::string::npos) << out;
    EXPECT_EQ(Query(data / "prefs.db", "select value from prefs where key = 'DuskmarchCurrentLevel'"), "1\n");
}

TEST(BotScenarioTest, TheBotPlaysALevelJumpedToAndTheRunEndsWithIt) {
    qf::testing::TempDir data;
    int status = 0;
    const std::string out =
        RunGame("--headless --seed 5 --level 1:0 --bot-levels 1 --data-dir '" + data.Path().string() + "'", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("bot: stage 1 level 0 won in "), std::string::npos) << out;
    EXPECT_NE(out.find(", revives 0"), std::string::npos) << out;
}

// The short soak: ads that often fail to fill, close early or fail to open, consent asked and
// refused, a stage played through twice, revives taken and declined. The bot's checks (the time
// scale back after every ad, every revive offer ended, the stored progress after every level)
// hold, and every level ends with its line.
TEST(BotScenarioTest, ASoakWithUnreliableAdsKeepsTimeRevivesAndProgressRight) {
    qf::testing::TempDir data;
    const std::string ads = data / "ads.json", consent = data / "consent.json";
    std::ofstream(ads) << R"({"initializeSeconds": 0.3, "formats": {
        "interstitial": {"latencySeconds": [0.3, 2], "fill": 0.6, "showSeconds": 5, "earlyClose": 0.3, "failToOpen": 0.2},
        "rewarded": {"latencySeconds": [0.3, 3], "fill": 0.6, "showSeconds": 15, "earlyClose": 0.3, "failToOpen": 0.2},
        "appOpen": {"latencySeconds": [0.3, 1], "fill": 0.7, "showSeconds": 4, "earlyClose": 0.3}}})";
    std::ofstream(consent) << R"({"latencySeconds": 0.5, "answers": ["refuse"], "answerSeconds": 1})";
    for (const char* revive : {"", "--bot-decline-revive"}) {
        int status = 0;
        const std::string out = RunGame(std::string("--headless --seed 9 --bot-levels 10 ") + revive +
                                            " --ad-settings '" + ads + "' --consent-settings '" + consent +
                                            "' --data-dir '" + (data / (std::string("run") + revive)) + "'",
                                        status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("bot: 10 levels, "), std::string::npos) << out;
        EXPECT_NE(out.find(", 0 checks failed"), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace quiverfall::app

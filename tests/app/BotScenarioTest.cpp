// The bot plays the real game headless: from the first scene of a fresh data folder through the
// menu into the first level, which it wins, and one level straight from --level.
#include <gtest/gtest.h>

#include <cstdio>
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

// The revive offers one run met, from the bot's closing line.
struct Offers {
    int opened = -1, ended = -1, watched = -1, declined = -1, noAd = -1, retried = -1;
};

Offers OffersOf(const std::string& out) {
    Offers o;
    const size_t at = out.find("\nbot: ");
    for (size_t line = at; line != std::string::npos; line = out.find("\nbot: ", line + 1))
        if (std::sscanf(out.c_str() + line,
                        "\nbot: %d revive offers opened, %d ended (%d watched, %d declined, %d with no ad; %d after",
                        &o.opened, &o.ended, &o.watched, &o.declined, &o.noAd, &o.retried) == 6)
            break;
    return o;
}

// The short soak: ads that often fail to fill, close early or fail to open, consent asked and
// refused, a stage played through twice, revives taken and declined. A careless bot (one that
// never steps out of danger) dies on a late level: it takes the revives, where an ad fails before
// one is watched, or declines them and loses, and the loss rewinds the stage. The bot's checks
// (the time scale back after every ad, every revive offer ended, the stored progress after every
// level, the rewind included) hold, and every level ends with its line.
TEST(BotScenarioTest, ASoakWithUnreliableAdsKeepsTimeRevivesAndProgressRight) {
    qf::testing::TempDir data;
    const std::string ads = data / "ads.json", consent = data / "consent.json";
    std::ofstream(ads) << R"({"initializeSeconds": 0.3, "formats": {
        "interstitial": {"latencySeconds": [0.3, 2], "fill": 0.6, "showSeconds": 5, "earlyClose": 0.3, "failToOpen": 0.2},
        "rewarded": {"latencySeconds": [0.3, 3], "fill": 0.6, "showSeconds": 15, "earlyClose": 0.3, "failToOpen": 0.2},
        "appOpen": {"latencySeconds": [0.3, 1], "fill": 0.7, "showSeconds": 4, "earlyClose": 0.3}}})";
    std::ofstream(consent) << R"({"latencySeconds": 0.5, "answers": ["refuse"], "answerSeconds": 1})";
    struct Run {
        const char* args;
        int levels;
        bool meetsOffers, loses;
    };
    int run = 0;
    for (const Run& r : {Run{"", 10, false, false}, Run{"--bot-decline-revive", 10, false, false},
                         Run{"--level 1:11 --bot-careless", 3, true, false},
                         Run{"--level 1:11 --bot-careless --bot-decline-revive", 2, true, true}}) {
        int status = 0;
        const std::string levels = std::to_string(r.levels);
        const std::string out = RunGame("--headless --seed 9 --bot-levels " + levels + " " + r.args +
                                            " --ad-settings '" + ads + "' --consent-settings '" + consent +
                                            "' --data-dir '" + (data / ("run" + std::to_string(++run))) + "'",
                                        status);
        SCOPED_TRACE(r.args);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("bot: " + levels + " levels, "), std::string::npos) << out;
        EXPECT_NE(out.find(", 0 checks failed"), std::string::npos) << out;
        const Offers offers = OffersOf(out);
        EXPECT_EQ(offers.ended, offers.opened) << out;
        if (r.meetsOffers) {
            EXPECT_GE(offers.opened, 1) << out;
        }
        if (r.loses) {
            EXPECT_NE(out.find(" lost in "), std::string::npos) << out;
            EXPECT_EQ(offers.declined, offers.opened) << out;
        } else if (r.meetsOffers) {
            // Some ad asked for fails to load or open and the watch is tapped again; some ad revives.
            EXPECT_EQ(offers.declined, 0) << out;
            EXPECT_GE(offers.watched, 1) << out;
            EXPECT_GE(offers.retried, 1) << out;
        }
    }
}

}  // namespace
}  // namespace quiverfall::app

// A player's first two launches of the program, headless, on the journey fixture: splash, the
// consent form tapped, the menu, three levels won, home; then a second launch that does not ask
// for consent again and shows the app-open ad. What they leave in prefs.db and analytics.db.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/GameRun.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {
namespace {

std::string Journey() {
    return (qf::testing::FixturesDir() / "journey").string();
}

// Runs the executable headless on the fixture's phone; returns standard output and standard error.
std::string Launch(const std::string& data, const std::string& extra, int& status) {
    return RunGame("--headless --seed 7 --assets '" + Journey() + "' --device-settings '" + Journey() +
                       "/phone.json' --data-dir '" + data + "' " + extra,
                   status, GameOutput::StandardAndErrors);
}

size_t Count(const std::string& text, const std::string& fragment) {
    size_t n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

TEST(JourneyScenarioTest, FirstLaunchAsksConsentAndPlaysThreeLevelsTheSecondGoesStraightToTheAppOpenAd) {
    qf::testing::TempDir data;
    const std::string prefs = data / "prefs.db";
    const std::string events = data / "analytics.db";
    int status = 0;
    const std::string first =
        Launch(data.Path().string(), "--script '" + Journey() + "/first-launch.txt' --seconds 76", status);
    ASSERT_EQ(status, 0) << first;
    EXPECT_EQ(Count(first, "ZQ >> GetConsent"), 1u);
    EXPECT_EQ(Count(first, "Progression Event Is: Complete:Journey:Level"), 3u) << first;
    EXPECT_EQ(Count(first, "ZQ >> Admob:iad:WillDisplay"), 1u) << "only on leaving the level of index 2";
    EXPECT_EQ(Count(first, "App open ad full screen content opened."), 0u) << "never on a first launch";
    EXPECT_NE(first.find("scene DuskmarchMainMenu"), std::string::npos) << first;
    EXPECT_EQ(Query(prefs, "select value from prefs where key = 'CCPA'"), "1\n");
    EXPECT_EQ(Query(prefs, "select value from prefs where key = 'ShowAppOpenAd'"), "1\n");
    EXPECT_EQ(Query(prefs, "select value from prefs where key = 'JourneyCurrentLevel'"), "3\n");
    EXPECT_EQ(Query(events, "select count(*) from events where event_id = 'MainMenu:Play'"), "1\n");
    EXPECT_EQ(Query(events, "select count(*) from events where kind = 'design' and event_id like 'Level:Complete:%'"),
              "3\n");
    EXPECT_EQ(Query(events, "select count(*) from events where event_id = 'ReturnToHome:Pause'"), "1\n");

    const std::string second = Launch(data.Path().string(), "--seconds 10", status);
    ASSERT_EQ(status, 0) << second;
    EXPECT_EQ(Count(second, "ZQ >> GetConsent"), 0u) << "consent was settled on the first launch";
    EXPECT_EQ(Count(second, "App open ad full screen content opened."), 1u) << second;
    EXPECT_NE(second.find("scene DuskmarchMainMenu"), std::string::npos) << second;
    // The networks heard "no consent" before the player answered, then consent; and consent at once
    // on the second launch, from the stored state.
    EXPECT_EQ(Query(events, "select count(*) from events where event_id = 'Admob:Consent:AppLovin'"), "3\n");
    EXPECT_EQ(Query(events, "select count(*) from events where event_id = 'Admob:AppOpenAd:Displayed'"), "1\n");
}

}  // namespace
}  // namespace quiverfall::app

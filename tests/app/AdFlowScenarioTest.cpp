// The ad and launch flow on the real executable, headless: a blocked user's two launches show no
// ad at all, Play tapped in the menu's first moment still leads to the level, and a rewarded ad
// that fails to open hands the revive offer back with game time running.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "tests/app/GameRun.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {
namespace {

std::string WriteFile(const qf::testing::TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir / name;
    std::ofstream(path) << text;
    return path;
}

struct RegionCase {
    const char* region;
    bool adsShown;
};

class RegionScenarioTest : public ::testing::TestWithParam<RegionCase> {};

// The region arrives with a remote configuration that takes 3 s, long after the ad SDK would
// otherwise start. The second launch is the launch ad's turn.
TEST_P(RegionScenarioTest, AdsWaitForTheRegionAndABlockedUserNeverGetsOne) {
    const RegionCase& c = GetParam();
    qf::testing::TempDir files, data;
    nlohmann::json remote =
        nlohmann::json::parse(std::ifstream(qf::testing::SourceDir() / "assets" / "config" / "remote_config.json"));
    remote["readyAfterSeconds"] = 3;
    remote["values"]["UserGeo"] = c.region;
    const std::string config = WriteFile(files, "remote.json", remote.dump());
    const std::string args =
        "--headless --seed 7 --seconds 10 --remote-config '" + config + "' --data-dir '" + data.Path().string() + "'";
    int status = 0;
    const std::string first = RunGame(args, status, GameOutput::StandardAndErrors);
    ASSERT_EQ(status, 0) << first;
    const std::string prefs = data / "prefs.db";
    EXPECT_EQ(Query(prefs, "select value from prefs where key = 'UserGeo'"), std::string(c.region) + "\n");
    Query(prefs, "insert or replace into prefs values ('ShowAppOpenAd', 1, 1)");
    const std::string second = RunGame(args, status, GameOutput::StandardAndErrors);
    ASSERT_EQ(status, 0) << second;

    for (const std::string* launch : {&first, &second}) {
        EXPECT_EQ(CountLines(*launch, "ZQ >> Admob:init") > 0, c.adsShown) << *launch;
        EXPECT_EQ(CountLines(*launch, ":LoadRequest") > 0, c.adsShown) << *launch;
    }
    EXPECT_EQ(CountLines(second, "Admob:AppOpenAd:LoadRequest") > 0, c.adsShown) << second;
    if (!c.adsShown) {
        EXPECT_EQ(CountLines(second, "App open ad full screen content opened."), 0) << second;
        EXPECT_NE(Query(data / "analytics.db", "select count(*) from events where event_id = 'UserGeo:CN:Blocked'"),
                  "0\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Regions, RegionScenarioTest, ::testing::Values(RegionCase{"1", false}, RegionCase{"0", true}),
                         [](const auto& info) { return std::string(info.param.adsShown ? "Open" : "Blocked"); });

// Play is tapped every twentieth of a second from the launch on: the taps before the menu's Play
// is live find no control, so the one that lands comes in the menu's first moment.
TEST(LaunchScenarioTest, PlayTappedInTheMenusFirstMomentLeadsToTheLevel) {
    qf::testing::TempDir files, data;
    std::string taps;
    for (int i = 10; i < 160; ++i) taps += std::to_string(i * 0.05) + " tap Play\n";
    const std::string script = WriteFile(files, "taps.txt", taps);
    int status = 0;
    const std::string out =
        RunGame("--headless --seed 7 --seconds 15 --script '" + script + "' --data-dir '" + data.Path().string() + "'",
                status, GameOutput::StandardAndErrors);
    ASSERT_EQ(status, 0) << out;
    EXPECT_GT(CountLines(out, "tap \"Play\": no active control of that name"), 0) << "the menu came after a tap";
    EXPECT_NE(out.find("scene DuskmarchGameplay, level 0:0"), std::string::npos) << out;
    EXPECT_EQ(Query(data / "analytics.db", "select count(*) from events where event_id = 'MainMenu:Play'"), "1\n");
}

// Every rewarded show fails to open. The hero runs into the melee yard's enemies and dies, the
// player taps the revive: the failure reaches the offer, which counts down again and ends in the
// failed level, and game time runs to the end of the run.
TEST(RewardedScenarioTest, ARewardedAdThatFailsToOpenHandsTheReviveOfferBack) {
    qf::testing::TempDir assets, files, data;
    CopyGameAssets(assets.Path());
    std::filesystem::copy(qf::testing::FixturesDir() / "melee", assets.Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    nlohmann::json ads = nlohmann::json::parse(std::ifstream(assets.Path() / "config" / "ad_sdk.json"));
    ads["formats"]["rewarded"]["fill"] = 1;
    ads["formats"]["rewarded"]["failToOpen"] = 1;
    ads["formats"]["rewarded"]["latencySeconds"] = {0.2, 0.3};
    const std::string settings = WriteFile(files, "ad_sdk.json", ads.dump());
    const std::string script = WriteFile(files, "die.txt", "2.5 stick 0 1\n17.0 tap ConfirmRevive\n");
    int status = 0;
    const std::string out = RunGame("--headless --seed 7 --level 0:0 --seconds 30 --assets '" + assets.Path().string() +
                                        "' --ad-settings '" + settings + "' --script '" + script + "' --data-dir '" +
                                        data.Path().string() + "'",
                                    status, GameOutput::StandardAndErrors);
    ASSERT_EQ(status, 0) << out;
    const size_t failed = out.find("ZQ >> Admob:rad:FailedToShow");
    ASSERT_NE(failed, std::string::npos) << out;
    const size_t resumed = out.find("ReviveScreen resumed", failed);
    EXPECT_NE(resumed, std::string::npos) << out;
    EXPECT_NE(out.find("Progression Event Is: Fail:Yard:Level1", resumed), std::string::npos) << out;
    std::smatch time;
    ASSERT_TRUE(std::regex_search(out, time, std::regex(R"(([0-9.]+) s of game time)"))) << out;
    EXPECT_GT(std::stod(time[1]), 29.5) << "game time was left frozen";
}

}  // namespace
}  // namespace quiverfall::app

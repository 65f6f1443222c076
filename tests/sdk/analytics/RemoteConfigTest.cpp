// The remote-configuration file: good files read as text values, every kind of broken file is
// rejected whole with a message naming the file and what is wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/analytics/AnalyticsService.h"

namespace qf::sdk {
namespace {

// Feeds JSON text to ParseRemoteConfig and checks the configuration or the error text that comes
// back; an empty error means success. Broken input is covered by one parameterised test, with a
// table supplying the text and the fragment its message must contain. A refused file must leave no
// values behind, so nothing of a half-good file can take effect. No engine or service is involved.
TEST(RemoteConfigTest, GoodFileGivesTextValuesDelayAndIds) {
    RemoteConfigResult r = ParseRemoteConfig(R"({
        "readyAfterSeconds": 2.5, "abTestingId": "exp-7", "abTestingVariantId": "B",
        "values": { "app_open_ad": "TRUE", "ad_frqncy_delay": "10" } })",
                                             "remote.json");
    ASSERT_EQ(r.error, "");
    EXPECT_DOUBLE_EQ(r.config.readyAfterSeconds, 2.5);
    EXPECT_FALSE(r.config.offline);
    EXPECT_EQ(r.config.abTestingId, "exp-7");
    EXPECT_EQ(r.config.abTestingVariantId, "B");
    using Value = std::pair<std::string, std::string>;
    // Compared without regard to order, so the test does not depend on how the values are stored.
    EXPECT_THAT(r.config.values,
                ::testing::UnorderedElementsAre(Value{"app_open_ad", "TRUE"}, Value{"ad_frqncy_delay", "10"}));
}

TEST(RemoteConfigTest, EmptyObjectIsAGoodFileWithNoValues) {
    RemoteConfigResult r = ParseRemoteConfig("{}", "remote.json");
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.config.values.empty());
    // The delay falls back to 1 second when the file does not give one.
    EXPECT_DOUBLE_EQ(r.config.readyAfterSeconds, 1.0);
}

struct BrokenCase {
    // Also becomes the test's name, so each case needs its own text here.
    const char* what;
    const char* text;
    const char* named;  // a fragment the error must contain
};

class BrokenRemoteConfigTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRemoteConfigTest, IsRejectedWholeWithAMessageNamingFileAndProblem) {
    RemoteConfigResult r = ParseRemoteConfig(GetParam().text, "cfg/remote.json");
    EXPECT_NE(r.error.find("cfg/remote.json"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(GetParam().named), std::string::npos) << r.error;
    // In the "boolean value" case the first entry, "ok", is valid and must still be dropped along
    // with the bad one.
    EXPECT_TRUE(r.config.values.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenRemoteConfigTest,
    ::testing::Values(
        BrokenCase{"cut short", R"({"values": {"app_open_ad": "TRUE")",
                   "parse error at line 1, column 34: syntax error"},
        BrokenCase{"empty", "", "syntax error"}, BrokenCase{"not an object", R"(["TRUE"])", "expected an object"},
        BrokenCase{"number value", R"({"values": {"ad_frqncy_delay": 10}})", "values.ad_frqncy_delay"},
        BrokenCase{"boolean value", R"({"values": {"ok": "1", "app_open_ad": true}})", "values.app_open_ad"},
        BrokenCase{"expression", R"({"values": {"ad_frqncy_delay": 5 + 5}})", "syntax error"},
        BrokenCase{"unknown field", R"({"valuez": {}})", "unknown field \"valuez\""},
        BrokenCase{"negative delay", R"({"readyAfterSeconds": -1})", "readyAfterSeconds"},
        BrokenCase{"delay as text", R"({"readyAfterSeconds": "1"})", "readyAfterSeconds"},
        BrokenCase{"duplicate key", R"({"values": {"UserGeo": "0", "UserGeo": "1"}})", "\"UserGeo\" appears twice"},
        BrokenCase{"duplicate key before a break", R"({"offline": true, "offline": false,)",
                   "\"offline\" appears twice"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(RemoteConfigTest, MissingFileIsReportedByName) {
    RemoteConfigResult r = LoadRemoteConfig("/nonexistent/quiverfall/remote.json");
    EXPECT_NE(r.error.find("/nonexistent/quiverfall/remote.json"), std::string::npos);
    EXPECT_NE(r.error.find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace qf::sdk

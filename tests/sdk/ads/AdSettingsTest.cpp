// The ad SDK's behaviour file: the shipped one is good, a broken one is refused whole with one
// message naming the file and the field.
#include <gtest/gtest.h>

#include "sdk/ads/AdSettings.h"
#include "tests/support/EngineTest.h"

namespace qf::sdk {
namespace {

// Exercises the two ways into the ad settings: LoadAdSettings, which takes a path, and
// ParseAdSettings, which takes JSON text plus a file name used in messages. Both give back a
// result holding settings and an error text, and Ok() tells success from failure. The tests share
// no state and can run in any order, but the first one reads the real asset from the source tree,
// so it follows that file's contents.
TEST(AdSettingsTest, TheShippedFileIsGood) {
    AdSettingsResult read = LoadAdSettings(qf::testing::SourceDir() / "assets" / "config" / "ad_sdk.json");
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.settings.adapters.size(), 4u);
    EXPECT_DOUBLE_EQ(read.settings.Of(AdFormat::Rewarded).showSeconds, 15);
    // The default fill is 1, as the next test shows, so a value below 1 proves that the file's own
    // number was read.
    EXPECT_LT(read.settings.Of(AdFormat::Interstitial).fill, 1);
}

TEST(AdSettingsTest, FieldsThatAreLeftOutKeepTheirDefaults) {
    AdSettingsResult read = ParseAdSettings(R"({"formats": {"rewarded": {"fill": 0.5}}})", "a.json");
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_DOUBLE_EQ(read.settings.Of(AdFormat::Rewarded).fill, 0.5);
    // The text has no interstitial entry, so this 1 is the default; the 0.5 given for rewarded
    // must not spill over to other formats.
    EXPECT_DOUBLE_EQ(read.settings.Of(AdFormat::Interstitial).fill, 1);
}

TEST(AdSettingsTest, ABrokenFileIsRefusedNamingFileAndField) {
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {"{", "parse error"},
        {"[]", "expected an object"},
        {R"({"initializeSeconds": "soon"})", "initializeSeconds"},
        {R"({"adapters": [{"className": ""}]})", "adapters[0].className"},
        {R"({"adapters": [{"className": "x", "ready": 1}]})", "adapters[0].ready"},
        {R"({"formats": {"banner": {}}})", "banner"},
        {R"({"formats": {"rewarded": {"fill": 2}}})", "formats.rewarded.fill"},
        {R"({"formats": {"rewarded": {"latencySeconds": [3, 1]}}})", "formats.rewarded.latencySeconds[1]"},
        {R"({"formats": {"appOpen": {"errors": {}}}})", "formats.appOpen.errors"},
        {R"({"formats": {"interstitial": {"colour": 1}}})", "colour"},
        {R"({"extra": true})", "extra"},
    };
    // Each refusal must name both the file and the exact spot: the pair [3, 1] is reported at
    // index 1, where the second number falls below the first.
    for (const Case& c : cases) {
        AdSettingsResult read = ParseAdSettings(c.text, "ads.json");
        EXPECT_FALSE(read.Ok()) << c.text;
        EXPECT_NE(read.error.find("ads.json"), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.field), std::string::npos) << read.error;
    }
}

TEST(AdSettingsTest, AMissingFileIsNamed) {
    AdSettingsResult read = LoadAdSettings("/nonexistent/ad_sdk.json");
    EXPECT_FALSE(read.Ok());
    EXPECT_NE(read.error.find("/nonexistent/ad_sdk.json"), std::string::npos);
}

}  // namespace
}  // namespace qf::sdk

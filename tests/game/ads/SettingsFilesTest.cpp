// The ad and consent SDKs' settings files and the game's ad units file refuse a key written
// twice, in the document or inside one of its objects, naming the file and the key, and keep
// their defaults: which of the two values was meant cannot be known.
#include <gtest/gtest.h>

#include "game/ads/AdUnitSettings.h"
#include "sdk/ads/AdSettings.h"
#include "sdk/consent/ConsentSettings.h"

namespace quiverfall {
namespace {

struct KeyTwiceCase {
    const char* name;
    const char* text;
    const char* key;
};

// What reading `text` as each file gave: the error, and whether the defaults stayed.
struct Read {
    std::string error;
    bool defaults;
};

Read AdSdk(const char* text) {
    auto r = qf::sdk::ParseAdSettings(text, "ad_sdk.json");
    return {r.error, r.settings.initializeSeconds == qf::sdk::AdSettings{}.initializeSeconds &&
                         r.settings.Of(qf::sdk::AdFormat::Rewarded).fill == 1};
}
Read AdUnits(const char* text) {
    auto r = ParseAdUnitSettings(text, "ad_units.json");
    return {r.error, !r.settings.hasLoadingAd && r.settings.ADMOB_ANDROID_ID.ADMOB_APP_ID.empty()};
}
Read Consent(const char* text) {
    auto r = qf::sdk::ParseConsentSettings(text, "consent_sdk.json");
    return {r.error,
            r.settings.latencySeconds == qf::sdk::ConsentSettings{}.latencySeconds && r.settings.answers.empty()};
}

TEST(SettingsFilesTest, AKeyWrittenTwiceIsRefusedNamingTheFileAndTheKey) {
    const struct {
        const char* file;
        Read (*read)(const char*);
        const char* once;    // the file with the key once: good
        const char* twice;   // the same key twice at the top
        const char* nested;  // a key twice inside an object, or null
        const char* key;
        const char* nestedKey;
    } cases[] = {
        {"ad_sdk.json", AdSdk, R"({"initializeSeconds": 2})", R"({"initializeSeconds": 2, "initializeSeconds": 3})",
         R"({"formats": {"rewarded": {"fill": 0.5, "fill": 0.9}}})", "initializeSeconds", "fill"},
        {"ad_units.json", AdUnits, R"({"hasLoadingAd": true})", R"({"hasLoadingAd": true, "hasLoadingAd": false})",
         R"({"ADMOB_ANDROID_ID": {"ADMOB_APP_ID": "a", "ADMOB_APP_ID": "b"}})", "hasLoadingAd", "ADMOB_APP_ID"},
        {"consent_sdk.json", Consent, R"({"latencySeconds": 1})", R"({"latencySeconds": 1, "latencySeconds": 2})",
         nullptr, "latencySeconds", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.read(c.once).error, "");
        for (auto [text, key] : {std::pair{c.twice, c.key}, std::pair{c.nested, c.nestedKey}}) {
            if (!text) continue;
            SCOPED_TRACE(text);
            Read r = c.read(text);
            EXPECT_NE(r.error.find(c.file), std::string::npos) << r.error;
            EXPECT_NE(r.error.find("the key \"" + std::string(key) + "\" appears twice"), std::string::npos) << r.error;
            EXPECT_TRUE(r.defaults);
        }
    }
}

}  // namespace
}  // namespace quiverfall

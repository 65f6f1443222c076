// How the advertising SDK stand-in behaves: initialisation delay and mediation adapters, and per
// ad format the load latency, fill rate, error texts, watch length and show mishaps. Read from
// assets/config/ad_sdk.json (or --ad-settings FILE):
//
//   { "initializeSeconds": 0.6,
//     "adapters": [ { "className": "com.applovin.mediation.ApplovinAdapter",
//                     "description": "AppLovin", "ready": true } ],
//     "formats": {
//       "interstitial": { "latencySeconds": [0.8, 2.5], "fill": 0.85,
//                         "errors": { "NoFill": 0.7, "InternalError": 0.3 },
//                         "showSeconds": 5, "earlyClose": 0.05, "failToOpen": 0.02 },
//       "rewarded": { ... }, "appOpen": { ... } } }
//
// Every field is optional (missing ones keep the defaults below); unknown fields, values of the
// wrong type or out of range reject the whole file with one message naming file and field.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/settings/SettingsFile.h"

namespace qf::sdk {

enum class AdFormat { Interstitial = 0, Rewarded = 1, AppOpen = 2 };
std::string_view ToString(AdFormat format);  // "interstitial", "rewarded", "appOpen"

struct AdapterSetting {
    std::string className;
    std::string description;
    bool ready = true;
};

struct AdFormatSettings {
    double minLatencySeconds = 0.5, maxLatencySeconds = 0.5;  // real seconds from request to completion
    double fill = 1;                                          // chance that a load fills
    // Error texts of an unfilled load with their weights ("NoFill", "InternalError", ...).
    std::vector<std::pair<std::string, double>> errors{{"NoFill", 1}};
    double showSeconds = 5;  // real seconds of a full watch
    double earlyClose = 0;   // chance that a show is closed before the end (at a random point)
    double failToOpen = 0;   // chance that a show fails to open
};

struct AdSettings {
    double initializeSeconds = 0.5;
    std::vector<AdapterSetting> adapters{{"GoogleMobileAds.Mediation.AdMob", "AdMob", true}};
    std::array<AdFormatSettings, 3> formats{};  // by AdFormat
    // Set by the program, not the file.
    uint64_t seed = 1;             // the generator of load and show outcomes
    bool closeWhenWatched = true;  // headless: a watched ad closes by itself; in a window the player closes it

    const AdFormatSettings& Of(AdFormat format) const { return formats[static_cast<size_t>(format)]; }
    AdFormatSettings& Of(AdFormat format) { return formats[static_cast<size_t>(format)]; }
};

using AdSettingsResult = SettingsResult<AdSettings>;

AdSettingsResult ParseAdSettings(std::string_view text, std::string_view fileName);
AdSettingsResult LoadAdSettings(const std::filesystem::path& file);

}  // namespace qf::sdk

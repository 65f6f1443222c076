// The ad manager's settings file, assets/config/ad_units.json: whether the on-loading unit is in
// use and the four identifier sets (test, Android, iOS, Amazon):
//
//   { "hasLoadingAd": true,
//     "ADMOB_ANDROID_ID": { "ADMOB_APP_ID": "...", "ADMOB_INTERTITIAL_AD_ID": "...",
//                           "ADMOB_REWARDED_AD_ID": "...", "ADMOB_ONLOADING_INTERTITIAL_ID": "...",
//                           "APP_OPEN_AD_ID": "..." },
//     "ADMOB_TEST_ID": { ... }, "ADMOB_IOS_ID": { ... }, "ADMOB_Amazon_ID": { ... } }
//
// A set left out stays empty. Unknown fields or values that are not text reject the file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/AdmobId.h"
#include "sdk/settings/SettingsFile.h"

namespace quiverfall {

struct AdUnitSettings {
    bool hasLoadingAd = false;
    AdmobId ADMOB_TEST_ID, ADMOB_ANDROID_ID, ADMOB_IOS_ID, ADMOB_Amazon_ID;
};

using AdUnitSettingsResult = qf::sdk::SettingsResult<AdUnitSettings>;

AdUnitSettingsResult ParseAdUnitSettings(std::string_view text, std::string_view fileName);
AdUnitSettingsResult LoadAdUnitSettings(const std::filesystem::path& file);
// assets/config/ad_units.json of the assets in use.
std::filesystem::path AdUnitSettingsFile();

// The unit fields of a set that are empty ("ADMOB_REWARDED_AD_ID", ...); the app id is not a unit.
std::vector<std::string_view> EmptyUnits(const AdmobId& ids);

}  // namespace quiverfall

// Strict reading of the ad manager's settings file.
#include "game/ads/AdUnitSettings.h"

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"

namespace quiverfall {

namespace {

using Json = nlohmann::json;

// Parsing and loading both pass this, so a problem is labelled the same way whichever route the
// text came by.
constexpr qf::sdk::SettingsFile kFile{"ads: ad units", "no ads this run"};

// Returns an empty string on success, otherwise the first problem found. Fields read before the
// problem have already been written to out, so a caller must not use the set after an error.
std::string ReadSet(const Json& value, const std::string& name, AdmobId& out) {
    if (!value.is_object()) return name + ": expected an object, found " + std::string(value.type_name());
    for (auto& [field, id] : value.items()) {
        // Maps the file's spelling to the member, and null marks an unknown name. A new identifier
        // needs a line here, or files that contain it are rejected.
        std::string* target = field == "ADMOB_APP_ID"                     ? &out.ADMOB_APP_ID
                              : field == "ADMOB_INTERTITIAL_AD_ID"        ? &out.ADMOB_INTERTITIAL_AD_ID
                              : field == "ADMOB_REWARDED_AD_ID"           ? &out.ADMOB_REWARDED_AD_ID
                              : field == "ADMOB_ONLOADING_INTERTITIAL_ID" ? &out.ADMOB_ONLOADING_INTERTITIAL_ID
                              : field == "APP_OPEN_AD_ID"                 ? &out.APP_OPEN_AD_ID
                                                                          : nullptr;
        if (!target) return name + ": unknown field \"" + field + "\"";
        // A number under ADMOB_APP_ID in the iOS set gives "ADMOB_IOS_ID.ADMOB_APP_ID: expected
        // text, found number". Empty text passes here; EmptyUnits finds it later.
        if (!id.is_string()) return name + "." + field + ": expected text, found " + std::string(id.type_name());
        *target = id.get<std::string>();
    }
    return {};
}

// Follows the same convention as ReadSet: empty means success. No field is required, so an empty
// object is valid and leaves hasLoadingAd false.
std::string Read(const Json& doc, AdUnitSettings& s) {
    if (!doc.is_object()) return "expected an object at the top, found " + std::string(doc.type_name());
    for (auto& [field, value] : doc.items()) {
        std::string problem;
        if (field == "hasLoadingAd") {
            if (!value.is_boolean())
                return "hasLoadingAd: expected true or false, found " + std::string(value.type_name());
            s.hasLoadingAd = value.get<bool>();
        } else if (field == "ADMOB_TEST_ID")
            problem = ReadSet(value, field, s.ADMOB_TEST_ID);
        else if (field == "ADMOB_ANDROID_ID")
            problem = ReadSet(value, field, s.ADMOB_ANDROID_ID);
        else if (field == "ADMOB_IOS_ID")
            problem = ReadSet(value, field, s.ADMOB_IOS_ID);
        else if (field == "ADMOB_Amazon_ID")
            problem = ReadSet(value, field, s.ADMOB_Amazon_ID);
        else
            return "unknown field \"" + field + "\"";
        // Stops at the first bad set, so one run reports one problem even if the file has several.
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace

AdUnitSettingsResult ParseAdUnitSettings(std::string_view text, std::string_view fileName) {
    return qf::sdk::ParseSettings<AdUnitSettings>(text, fileName, kFile, Read);
}

AdUnitSettingsResult LoadAdUnitSettings(const std::filesystem::path& file) {
    return qf::sdk::LoadSettings<AdUnitSettings>(file, kFile, Read);
}

std::filesystem::path AdUnitSettingsFile() {
    return qf::Resources::AssetsRoot() / "config" / "ad_units.json";
}

// The returned views point to string literals, not into ids, so they stay valid after the set is
// changed or gone.
std::vector<std::string_view> EmptyUnits(const AdmobId& ids) {
    std::vector<std::string_view> empty;
    if (ids.ADMOB_INTERTITIAL_AD_ID.empty()) empty.push_back("ADMOB_INTERTITIAL_AD_ID");
    if (ids.ADMOB_REWARDED_AD_ID.empty()) empty.push_back("ADMOB_REWARDED_AD_ID");
    if (ids.ADMOB_ONLOADING_INTERTITIAL_ID.empty()) empty.push_back("ADMOB_ONLOADING_INTERTITIAL_ID");
    if (ids.APP_OPEN_AD_ID.empty()) empty.push_back("APP_OPEN_AD_ID");
    return empty;
}

}  // namespace quiverfall

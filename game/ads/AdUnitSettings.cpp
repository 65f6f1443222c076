// Strict reading of the ad manager's settings file.
#include "game/ads/AdUnitSettings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/content/Content.h"
#include "engine/content/JsonText.h"

namespace quiverfall {

namespace {

using Json = nlohmann::json;

std::string ReadSet(const Json& value, const std::string& name, AdmobId& out) {
    if (!value.is_object()) return name + ": expected an object, found " + std::string(value.type_name());
    for (auto& [field, id] : value.items()) {
        std::string* target = field == "ADMOB_APP_ID"                     ? &out.ADMOB_APP_ID
                              : field == "ADMOB_INTERTITIAL_AD_ID"        ? &out.ADMOB_INTERTITIAL_AD_ID
                              : field == "ADMOB_REWARDED_AD_ID"           ? &out.ADMOB_REWARDED_AD_ID
                              : field == "ADMOB_ONLOADING_INTERTITIAL_ID" ? &out.ADMOB_ONLOADING_INTERTITIAL_ID
                              : field == "APP_OPEN_AD_ID"                 ? &out.APP_OPEN_AD_ID
                                                                          : nullptr;
        if (!target) return name + ": unknown field \"" + field + "\"";
        if (!id.is_string()) return name + "." + field + ": expected text, found " + std::string(id.type_name());
        *target = id.get<std::string>();
    }
    return {};
}

std::string Read(const Json& doc, AdUnitSettings& s) {
    if (!doc.is_object()) return "expected an object at the top, found " + std::string(doc.type_name());
    for (auto& [field, value] : doc.items()) {
        std::string problem;
        if (field == "hasLoadingAd") {
            if (!value.is_boolean()) return "hasLoadingAd: expected true or false, found " + std::string(value.type_name());
            s.hasLoadingAd = value.get<bool>();
        } else if (field == "ADMOB_TEST_ID") problem = ReadSet(value, field, s.ADMOB_TEST_ID);
        else if (field == "ADMOB_ANDROID_ID") problem = ReadSet(value, field, s.ADMOB_ANDROID_ID);
        else if (field == "ADMOB_IOS_ID") problem = ReadSet(value, field, s.ADMOB_IOS_ID);
        else if (field == "ADMOB_Amazon_ID") problem = ReadSet(value, field, s.ADMOB_Amazon_ID);
        else return "unknown field \"" + field + "\"";
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace

AdUnitSettingsResult ParseAdUnitSettings(std::string_view text, std::string_view fileName) {
    AdUnitSettingsResult result;
    Json doc = Json::parse(text, nullptr, false);
    std::string problem;
    if (doc.is_discarded()) {
        std::optional<qf::JsonSyntaxError> error = qf::FindJsonSyntaxError(text);
        problem = error ? "parse error at " + error->Place() + ": " + error->reason : "not valid JSON";
    } else {
        problem = Read(doc, result.settings);
    }
    if (!problem.empty()) {
        result.settings = AdUnitSettings{};
        result.error = "ads: ad units " + std::string(fileName) + ": " + problem + "; no ads this run";
    }
    return result;
}

AdUnitSettingsResult LoadAdUnitSettings(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        AdUnitSettingsResult result;
        result.error = "ads: ad units " + file.string() + ": cannot be read; no ads this run";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseAdUnitSettings(text.str(), file.string());
}

std::filesystem::path AdUnitSettingsFile() { return qf::Resources::AssetsRoot() / "config" / "ad_units.json"; }

std::vector<std::string_view> EmptyUnits(const AdmobId& ids) {
    std::vector<std::string_view> empty;
    if (ids.ADMOB_INTERTITIAL_AD_ID.empty()) empty.push_back("ADMOB_INTERTITIAL_AD_ID");
    if (ids.ADMOB_REWARDED_AD_ID.empty()) empty.push_back("ADMOB_REWARDED_AD_ID");
    if (ids.ADMOB_ONLOADING_INTERTITIAL_ID.empty()) empty.push_back("ADMOB_ONLOADING_INTERTITIAL_ID");
    if (ids.APP_OPEN_AD_ID.empty()) empty.push_back("APP_OPEN_AD_ID");
    return empty;
}

}  // namespace quiverfall

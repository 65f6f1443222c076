// Strict reading of the remote-configuration file: a broken or odd file is rejected whole, with
// a message naming the file and the field, so the game keeps its start values.
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/JsonText.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/settings/SettingsFile.h"

namespace qf::sdk {

namespace {

using Json = nlohmann::json;

std::string TypeName(const Json& j) {
    return j.type_name();
}

// Fills `config` from the document; returns the problem, or empty.
std::string Read(const Json& doc, RemoteConfig& config) {
    if (!doc.is_object()) return "expected an object at the top, found " + TypeName(doc);
    for (auto& [field, value] : doc.items()) {
        if (field == "readyAfterSeconds") {
            if (!value.is_number()) return "readyAfterSeconds: expected a number, found " + TypeName(value);
            double seconds = value.get<double>();
            if (!std::isfinite(seconds) || seconds < 0) return "readyAfterSeconds: must be 0 or more";
            config.readyAfterSeconds = seconds;
        } else if (field == "offline") {
            if (!value.is_boolean()) return "offline: expected true or false, found " + TypeName(value);
            config.offline = value.get<bool>();
        } else if (field == "abTestingId" || field == "abTestingVariantId") {
            if (!value.is_string()) return field + ": expected text, found " + TypeName(value);
            (field == "abTestingId" ? config.abTestingId : config.abTestingVariantId) = value.get<std::string>();
        } else if (field == "values") {
            if (!value.is_object()) return "values: expected an object, found " + TypeName(value);
            for (auto& [key, text] : value.items()) {
                // Remote values are text on the service too; "TRUE" and 10 must be written "TRUE" and "10".
                if (!text.is_string()) return "values." + key + ": expected text, found " + TypeName(text);
                config.values.emplace_back(key, text.get<std::string>());
            }
        } else {
            return "unknown field \"" + field + "\"";
        }
    }
    return {};
}

}  // namespace

RemoteConfigResult ParseRemoteConfig(std::string_view text, std::string_view fileName) {
    RemoteConfigResult result;
    std::string prefix = "analytics: remote configuration " + std::string(fileName) + ": ";
    Json doc = Json::parse(text, nullptr, false);
    std::string problem;
    if (std::optional<std::string> key = FindDuplicateKey(text)) problem = DuplicateKeyProblem(*key);
    if (problem.empty() && doc.is_discarded()) {
        // "parse error at line 1, column 34: syntax error while parsing ...".
        std::optional<JsonSyntaxError> error = FindJsonSyntaxError(text);
        problem = error ? "parse error at " + error->Place() + ": " + error->reason : "not valid JSON";
    }
    if (problem.empty()) problem = Read(doc, result.config);
    if (!problem.empty()) {
        result.config = RemoteConfig{};
        result.error = prefix + problem + "; no remote configuration this run (the start values stay)";
    }
    return result;
}

RemoteConfigResult LoadRemoteConfig(const std::filesystem::path& file) {
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
        RemoteConfigResult result;
        result.error = "analytics: remote configuration " + file.string() +
                       ": cannot be read; no remote configuration this run (the start values stay)";
        return result;
    }
    return ParseRemoteConfig(*text, file.string());
}

}  // namespace qf::sdk

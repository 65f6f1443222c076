// Strict reading of the remote-configuration file: a broken or odd file is rejected whole, with
// a message naming the file and the field, so the game keeps its start values.
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "sdk/analytics/AnalyticsService.h"

namespace qf::sdk {

namespace {

using Json = nlohmann::json;

// Finds syntax errors (with their line and column) and duplicate keys, which the document
// parser would silently resolve to the last one.
class Checker : public nlohmann::json_sax<Json> {
public:
    std::string error;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        keys.emplace_back();
        return true;
    }
    bool key(string_t& k) override {
        if (!keys.back().insert(k).second) {
            error = "the key \"" + k + "\" appears twice";
            return false;
        }
        return true;
    }
    bool end_object() override {
        keys.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        error = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 34: ...": keep from "parse error".
        if (size_t tag = error.find("] "); error.starts_with("[json.") && tag != std::string::npos)
            error.erase(0, tag + 2);
        return false;
    }

private:
    std::vector<std::set<std::string>> keys;
};

std::string TypeName(const Json& j) { return j.type_name(); }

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
    Checker checker;
    if (!Json::sax_parse(text, &checker) || !checker.error.empty()) {
        result.error = prefix + (checker.error.empty() ? "not valid JSON" : checker.error) +
                       "; no remote configuration this run (the start values stay)";
        return result;
    }
    Json doc = Json::parse(text, nullptr, false);
    std::string problem = doc.is_discarded() ? "not valid JSON" : Read(doc, result.config);
    if (!problem.empty()) {
        result.config = RemoteConfig{};
        result.error = prefix + problem + "; no remote configuration this run (the start values stay)";
    }
    return result;
}

RemoteConfigResult LoadRemoteConfig(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        RemoteConfigResult result;
        result.error = "analytics: remote configuration " + file.string() + ": cannot be read; no remote configuration this run (the start values stay)";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseRemoteConfig(text.str(), file.string());
}

}  // namespace qf::sdk

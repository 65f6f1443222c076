// Strict reading of the consent SDK's behaviour file: a broken or odd file is rejected whole,
// with a message naming the file and the field.
#include "sdk/consent/ConsentSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace qf::sdk {

namespace {

using Json = nlohmann::json;

// Both entry points below pass this same description, so the wording is kept in one place.
constexpr SettingsFile kFile{"consent: SDK settings", "the defaults are used"};

// The four button answers plus "error", which no button sends, so only a script or a direct call
// can make a form fail. A new answer also needs a case in ConsentService::Answer, which has no
// branch for unknown text.
bool KnownAnswer(const std::string& a) {
    return a == "accept" || a == "refuse" || a == "keep" || a == "withdraw" || a == "error";
}

std::string Seconds(const Json& value, const std::string& field, double& out) {
    if (!value.is_number()) return field + ": expected a number, found " + std::string(value.type_name());
    const double v = value.get<double>();
    // NaN compares false with both bounds, so the range test alone would let it through.
    if (!std::isfinite(v) || v < 0 || v > 3600) return field + ": must be between 0 and 3600 seconds";
    out = v;
    return {};
}

// Numbers and text are not converted: 1 and "true" are both rejected.
std::string Flag(const Json& value, const std::string& field, bool& out) {
    if (!value.is_boolean()) return field + ": expected true or false, found " + std::string(value.type_name());
    out = value.get<bool>();
    return {};
}

// Fields missing from the document keep the value `s` came with. The first problem ends the
// reading, and by then earlier fields may already be written, so `s` is usable only when the
// result is empty.
std::string Read(const Json& doc, ConsentSettings& s) {
    if (!doc.is_object()) return "expected an object at the top, found " + std::string(doc.type_name());
    for (auto& [field, value] : doc.items()) {
        std::string problem;
        if (field == "latencySeconds")
            problem = Seconds(value, field, s.latencySeconds);
        else if (field == "answerSeconds")
            problem = Seconds(value, field, s.answerSeconds);
        else if (field == "offline")
            problem = Flag(value, field, s.offline);
        else if (field == "consentRequired")
            problem = Flag(value, field, s.consentRequired);
        else if (field == "formAvailable")
            problem = Flag(value, field, s.formAvailable);
        else if (field == "formLoadError") {
            if (!value.is_string()) return field + ": expected text, found " + std::string(value.type_name());
            s.formLoadError = value.get<std::string>();
        } else if (field == "answers") {
            if (!value.is_array()) return field + ": expected a list, found " + std::string(value.type_name());
            // The list replaces the defaults instead of adding to them; an empty list leaves every
            // form waiting for a tap.
            s.answers.clear();
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string at = "answers[" + std::to_string(i) + "]";
                // The type is tested first because reading a number as a string throws. For
                // ["accept", 5] the message names answers[1].
                if (!value[i].is_string() || !KnownAnswer(value[i].get<std::string>()))
                    return at + ": expected \"accept\", \"refuse\", \"keep\", \"withdraw\" or \"error\"";
                s.answers.push_back(value[i].get<std::string>());
            }
        } else {
            // A misspelt name such as "latencySecond" is reported instead of silently leaving the
            // default in place.
            return "unknown field \"" + field + "\"";
        }
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace

ConsentSettingsResult ParseConsentSettings(std::string_view text, std::string_view fileName) {
    return ParseSettings<ConsentSettings>(text, fileName, kFile, Read);
}

ConsentSettingsResult LoadConsentSettings(const std::filesystem::path& file) {
    return LoadSettings<ConsentSettings>(file, kFile, Read);
}

}  // namespace qf::sdk

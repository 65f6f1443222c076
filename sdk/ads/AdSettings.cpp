// Strict reading of the ad SDK's behaviour file: a broken or odd file is rejected whole, with a
// message naming the file and the field.
#include "sdk/ads/AdSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace qf::sdk {

namespace {

using Json = nlohmann::json;

// Turns the settings JSON into an AdSettings, descending from the top object into adapters and
// formats. The readers share one convention: an empty string means success, other text is a
// problem that names the field, and the first problem ends the reading. Values are written
// straight into the given struct, so omitted fields keep what it held, and after a problem it may
// be partly filled. Both public entry points hand the same Read function and file description to
// the shared settings loader, so text and files follow the same rules.
constexpr SettingsFile kFile{"ads: SDK settings", "no ads this run"};

std::string TypeName(const Json& j) {
    return j.type_name();
}

// A number within [low, high]; the problem, or empty.
std::string Number(const Json& value, const std::string& field, double low, double high, double& out) {
    // Whole and fractional numbers both pass, but a number in quotes such as "5" is text and is
    // rejected.
    if (!value.is_number()) return field + ": expected a number, found " + TypeName(value);
    double v = value.get<double>();
    // NaN compares false with both limits and would slip through the range test, hence the
    // separate finiteness check.
    if (!std::isfinite(v) || v < low || v > high)
        return field + ": must be between " + std::to_string(low) + " and " + std::to_string(high);
    out = v;
    return {};
}

std::string ReadAdapters(const Json& list, std::vector<AdapterSetting>& out) {
    if (!list.is_array()) return "adapters: expected a list, found " + TypeName(list);
    // A list in the file replaces the default adapter rather than adding to it; an empty list
    // leaves no adapters.
    out.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "adapters[" + std::to_string(i) + "]";
        const Json& a = list[i];
        if (!a.is_object()) return at + ": expected an object, found " + TypeName(a);
        // Starts fresh for each entry, so an omitted ready stays true and nothing carries over
        // from the entry before.
        AdapterSetting adapter;
        for (auto& [field, value] : a.items()) {
            if (field == "className" || field == "description") {
                if (!value.is_string()) return at + "." + field + ": expected text, found " + TypeName(value);
                (field == "className" ? adapter.className : adapter.description) = value.get<std::string>();
            } else if (field == "ready") {
                if (!value.is_boolean()) return at + ".ready: expected true or false, found " + TypeName(value);
                adapter.ready = value.get<bool>();
            } else {
                return at + ": unknown field \"" + field + "\"";
            }
        }
        // Checked after the loop, so a missing className is caught as well as an empty one.
        if (adapter.className.empty()) return at + ".className: must not be empty";
        out.push_back(std::move(adapter));
    }
    return {};
}

std::string ReadFormat(const Json& f, const std::string& at, AdFormatSettings& out) {
    if (!f.is_object()) return at + ": expected an object, found " + TypeName(f);
    for (auto& [field, value] : f.items()) {
        const std::string name = at + "." + field;
        std::string problem;
        if (field == "latencySeconds") {
            if (!value.is_array() || value.size() != 2) return name + ": expected [shortest, longest]";
            problem = Number(value[0], name + "[0]", 0, 3600, out.minLatencySeconds);
            // The first value becomes the lower limit of the second: [0.8, 2.5] passes, while
            // [2.5, 0.8] is rejected at [1]. The order matters, as the limit is valid only once
            // the first value has been read.
            if (problem.empty())
                problem = Number(value[1], name + "[1]", out.minLatencySeconds, 3600, out.maxLatencySeconds);
        } else if (field == "fill") {
            problem = Number(value, name, 0, 1, out.fill);
        } else if (field == "errors") {
            if (!value.is_object() || value.empty()) return name + ": expected an object of error texts and weights";
            // Drops the default NoFill entry, so only the texts in the file can be drawn.
            out.errors.clear();
            for (auto& [text, weight] : value.items()) {
                double w = 0;
                // Weights are relative and need not add up to 1: 7 and 3 mean the same as 0.7 and
                // 0.3. The json library keeps keys sorted, so the texts are stored alphabetically,
                // not in file order.
                problem = Number(weight, name + "." + text, 0, 1e9, w);
                if (!problem.empty()) return problem;
                out.errors.emplace_back(text, w);
            }
        } else if (field == "showSeconds") {
            // The lower limit keeps the length above zero, which the overlay's ring relies on when
            // it divides by it.
            problem = Number(value, name, 0.1, 3600, out.showSeconds);
        } else if (field == "earlyClose") {
            problem = Number(value, name, 0, 1, out.earlyClose);
        } else if (field == "failToOpen") {
            problem = Number(value, name, 0, 1, out.failToOpen);
        } else {
            return at + ": unknown field \"" + field + "\"";
        }
        if (!problem.empty()) return problem;
    }
    return {};
}

// seed and closeWhenWatched are not among the accepted fields, so a file that names them is
// rejected as having an unknown field.
std::string Read(const Json& doc, AdSettings& s) {
    if (!doc.is_object()) return "expected an object at the top, found " + TypeName(doc);
    for (auto& [field, value] : doc.items()) {
        std::string problem;
        if (field == "initializeSeconds") {
            problem = Number(value, field, 0, 3600, s.initializeSeconds);
        } else if (field == "adapters") {
            problem = ReadAdapters(value, s.adapters);
        } else if (field == "formats") {
            if (!value.is_object()) return "formats: expected an object, found " + TypeName(value);
            for (auto& [name, f] : value.items()) {
                // The numbers have to match the AdFormat values, because the formats array is
                // indexed by that enum elsewhere.
                int index = name == "interstitial" ? 0 : name == "rewarded" ? 1 : name == "appOpen" ? 2 : -1;
                if (index < 0) return "formats: unknown format \"" + name + "\" (interstitial, rewarded or appOpen)";
                // Read in place over the defaults, so a format left out, or a field left out of
                // one, keeps its default.
                problem = ReadFormat(f, "formats." + name, s.formats[static_cast<size_t>(index)]);
                if (!problem.empty()) return problem;
            }
        } else {
            return "unknown field \"" + field + "\"";
        }
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace

// Gives the same names the formats object of the file uses.
std::string_view ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appOpen";
    }
    return "unknown";
}

// The file name is passed along for messages; the text itself comes from the caller.
AdSettingsResult ParseAdSettings(std::string_view text, std::string_view fileName) {
    return ParseSettings<AdSettings>(text, fileName, kFile, Read);
}

AdSettingsResult LoadAdSettings(const std::filesystem::path& file) {
    return LoadSettings<AdSettings>(file, kFile, Read);
}

}  // namespace qf::sdk

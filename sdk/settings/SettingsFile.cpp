/*
 * Reduces a settings text to its first problem, checking syntax, then repeated keys, then fields,
 * and words the error around it.
 */
#include "sdk/settings/SettingsFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/JsonText.h"

namespace qf::sdk {

std::string SettingsFile::Error(std::string_view fileName, const std::string& problem) const {
    return std::string(what) + " " + std::string(fileName) + ": " + problem + "; " + std::string(fallback);
}

std::string SettingsProblem(std::string_view text, const std::function<std::string(const nlohmann::json&)>& read) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_discarded()) {
        // The parsed document holds one value per key, so a repeat shows only in the raw text.
        if (std::optional<std::string> key = FindDuplicateKey(text)) return DuplicateKeyProblem(*key);
        return read(doc);
    }
    std::optional<JsonSyntaxError> error = FindJsonSyntaxError(text);
    return error ? "parse error at " + error->Place() + ": " + error->reason : "not valid JSON";
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file sets `text`'s failbit but still returns "", which is then rejected as bad
    // JSON, not as unreadable.
    text << in.rdbuf();
    return text.str();
}

}  // namespace qf::sdk

// Strict reading of a stand-in's settings file: a broken or odd file is rejected whole, with one
// error naming the file and the field, and the defaults stay. Each file's own reader walks the
// document and names the first field it finds wrong.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace qf::sdk {

template <class Settings>
struct SettingsResult {
    Settings settings;
    std::string error;  // names the file and the field; empty when the file is good
    bool Ok() const { return error.empty(); }
};

// The words around a file's problem in its error: "<what> <file>: <problem>; <fallback>".
struct SettingsFile {
    std::string_view what;      // "ads: SDK settings"
    std::string_view fallback;  // "no ads this run"

    std::string Error(std::string_view fileName, const std::string& problem) const;
};

// The problem with a settings text, empty when it is good: where its JSON breaks, a key written
// twice in one object, or the first wrong field `read` names in the document.
std::string SettingsProblem(std::string_view text, const std::function<std::string(const nlohmann::json&)>& read);

// The whole text of a file; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// `read(document, settings)` fills the settings and returns the problem, or empty.
template <class Settings, class Read>
SettingsResult<Settings> ParseSettings(std::string_view text, std::string_view fileName, const SettingsFile& file,
                                       const Read& read) {
    SettingsResult<Settings> result;
    const std::string problem =
        SettingsProblem(text, [&](const nlohmann::json& doc) { return read(doc, result.settings); });
    if (!problem.empty()) result = {Settings{}, file.Error(fileName, problem)};
    return result;
}

template <class Settings, class Read>
SettingsResult<Settings> LoadSettings(const std::filesystem::path& path, const SettingsFile& file, const Read& read) {
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) return {Settings{}, file.Error(path.string(), "cannot be read")};
    return ParseSettings<Settings>(*text, path.string(), file, read);
}

}  // namespace qf::sdk

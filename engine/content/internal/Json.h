// The JSON documents behind ContentValue: parsing without exceptions, with the place of a
// syntax error reported as line and column.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"

namespace qf::content {

// Members keep their document order, so problems are listed in the order they were written.
using Json = nlohmann::ordered_json;

inline ContentValue View(const Json& node) {
    return ContentValue(&node);
}

// The parsed document, or nothing with a problem "file: /: not valid JSON at line L, column C".
std::optional<Json> ParseJson(std::string_view text, std::string_view file, std::vector<ContentProblem>& problems);

// The file's text, or nothing with a problem ("file not found", "cannot read the file").
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string_view label,
                                        std::vector<ContentProblem>& problems);

}  // namespace qf::content

// The stages of the game: each an ordered list of level template names, authored in
// assets/config/stages.json. A level's template is at "LevelsNew/" followed by its name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qf {
template <class T>
class TypeBuilder;
}

namespace quiverfall {

struct LevelLoader {
    static void Reflect(qf::TypeBuilder<LevelLoader>& t);

    std::string stageName;  // prefixes the stage's level-index key and names it in analytics
    std::vector<std::string> levelname;
};

// The stages in play order, or a message naming the file and the field that is wrong.
struct StagesResult {
    std::vector<LevelLoader> stages;
    std::string error;
    bool Ok() const { return error.empty(); }
};

// Reads stages from JSON text: {"stages": [{"stageName": "...", "levelname": ["...", ...]}]}.
// `source` names the text in error messages.
StagesResult ParseStages(std::string_view json, std::string_view source);
StagesResult LoadStages(const std::filesystem::path& file);

}  // namespace quiverfall

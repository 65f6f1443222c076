// The stages of the game: each an ordered list of level template names, authored in
// assets/config/stages.json. A level's template is at "LevelsNew/" followed by its name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentFwd.h"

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

// The failure rewind can send the player to level index 18 of a stage, so a shipped stage needs
// at least this many levels.
inline constexpr size_t kShortestStage = 19;

// The asset check of the shipped stages file: what LoadStages refuses, and any stage shorter than
// kShortestStage. Only the shipped content is held to the length; the reader itself takes any
// stage of at least one level (test stages are short).
std::vector<qf::ContentProblem> CheckStagesFile(const std::filesystem::path& file);

}  // namespace quiverfall

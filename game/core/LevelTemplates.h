// Level templates by name: "LevelsNew/<name>" from the game's content, checked before a level is
// built from them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/GameObject.h"

namespace quiverfall {

struct LevelTemplateResult {
    const qf::GameObject* levelTemplate = nullptr;
    std::string error;  // names the level and what is wrong with it
    bool Ok() const { return levelTemplate != nullptr; }
};

// The template of the level of that name, loaded once and kept; or why it cannot be played (no
// such template, a broken file, or a level that lacks what a level needs).
LevelTemplateResult LoadLevelTemplate(std::string_view levelName);

// The asset check of one level file: the content's problems, or what the level lacks.
std::vector<qf::ContentProblem> CheckLevelFile(const std::filesystem::path& file);

}  // namespace quiverfall

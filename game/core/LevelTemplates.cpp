// Level templates from the content, checked once.
#include "game/core/LevelTemplates.h"

#include "game/core/GameContent.h"
#include "game/core/LevelManager.h"

namespace quiverfall {

LevelTemplateResult LoadLevelTemplate(std::string_view levelName) {
    const std::string path = "LevelsNew/" + std::string(levelName);
    qf::TemplateResult loaded = qf::Resources::Load(path);
    LevelTemplateResult result;
    if (!loaded) {
        result.error = loaded.problems.empty() ? "no template at " + path : loaded.Error();
        return result;
    }
    auto* manager = loaded.Get()->GetComponent<LevelManager>();
    if (!manager) {
        result.error = path + ": the level's root has no LevelManager";
        return result;
    }
    if (std::string problem = manager->Validate(); !problem.empty()) {
        result.error = path + ": " + problem;
        return result;
    }
    result.levelTemplate = loaded.Get();
    return result;
}

}  // namespace quiverfall

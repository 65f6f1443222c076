// Level templates from the content, checked once.
#include "game/core/LevelTemplates.h"

#include <fstream>
#include <sstream>

#include "engine/content/Content.h"
#include "game/core/LevelManager.h"

namespace quiverfall {

namespace {
// What a level needs beyond being a valid template; empty when it has it.
std::string CheckLevel(const qf::GameObject& level) {
    // The null test must come before Validate(), since a template can load without a LevelManager
    // on its root; that case gets its own message instead of a null dereference.
    auto* manager = level.GetComponent<LevelManager>();
    if (!manager) return "the level's root has no LevelManager";
    return manager->Validate();
}
}  // namespace

LevelTemplateResult LoadLevelTemplate(std::string_view levelName) {
    const std::string path = "LevelsNew/" + std::string(levelName);
    qf::TemplateResult loaded = qf::Resources::Load(path);
    LevelTemplateResult result;
    if (!loaded) {
        // A failed load with an empty problem list is reported as a missing template, with the
        // path tried; otherwise the loader's own problems are passed on.
        result.error = loaded.problems.empty() ? "no template at " + path : loaded.Error();
        return result;
    }
    if (std::string problem = CheckLevel(*loaded.Get()); !problem.empty()) {
        result.error = path + ": " + problem;
        return result;
    }
    // Set only here, after both checks, so on each early return Ok() stays false and error says
    // why.
    result.levelTemplate = loaded.Get();
    return result;
}

std::vector<qf::ContentProblem> CheckLevelFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {{file.string(), "/", "cannot be read"}};
    std::ostringstream text;
    text << in.rdbuf();
    qf::TemplateResult loaded = qf::Resources::LoadFromText(text.str(), file.string());
    if (!loaded) return loaded.problems;
    std::vector<qf::ContentProblem> problems;
    if (std::string problem = CheckLevel(*loaded.Get()); !problem.empty())
        problems.push_back({file.string(), "/", problem});
    // Unlike LoadLevelTemplate, which hands its template out, this check built one only to inspect
    // it, so it is destroyed before returning. The problem text was copied first and does not
    // depend on it.
    qf::Engine::Current().DestroyImmediate(loaded.Get());
    return problems;
}

}  // namespace quiverfall

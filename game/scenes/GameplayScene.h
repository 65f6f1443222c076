// The gameplay scene, DuskmarchGameplay, and what the program calls to set it up: one level per
// load, built in the order the level start needs (the hub, the game manager with its level, the
// HUD and the rest).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/LevelLoader.h"

namespace quiverfall {

// Registers the gameplay components with the content and the gameplay scene with the engine.
// The stages are read from <assets>/config/stages.json at each load of the scene.
void RegisterGameScenes(qf::Engine& engine);

// The next load of the gameplay scene plays level `index` of stage `stage` (`--level S:I`);
// afterwards play goes on from there. A level that does not exist is reported and ignored.
void SetStartLevel(int stage, int index);
// Why `--level stage:index` names no level of the stages file: which stage or level does not exist
// and what there is instead. Empty when the level exists.
std::string MissingStartLevel(int stage, int index);

// Builds the gameplay scene into the running engine (what loading "DuskmarchGameplay" does),
// with the stages of the stages file or with the given ones.
void BuildGameplayScene();
void BuildGameplayScene(std::vector<LevelLoader> stages);

// Where the stages are read from, under the content's assets folder.
std::filesystem::path StagesFile();
// The stages of that file, read once per assets folder (empty when it cannot be read).
const std::vector<LevelLoader>& GameStages();

}  // namespace quiverfall

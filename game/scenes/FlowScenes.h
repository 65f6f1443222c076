// The scenes around play: the first scene Splash (consent and the bar to the menu), the main
// menu DuskmarchMainMenu and the loading scene Loading between levels and on the way home. Each
// makes the persistent objects, so a run may start in any of them.
#pragma once

#include <filesystem>

#include "engine/core/Engine.h"

namespace quiverfall {

void BuildSplashScene();
void BuildMainMenuScene();
void BuildLoadingScene();
// Registers the three scenes with the engine.
void RegisterFlowScenes(qf::Engine& engine);

// The menu's settings (the privacy-policy address), under the content's assets folder.
std::filesystem::path MenuSettingsFile();

}  // namespace quiverfall

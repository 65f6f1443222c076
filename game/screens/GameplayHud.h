// Builds the gameplay scene's HUD: the canvas with the joystick, the level read-outs, the coin
// box, the play button, the revive and ability panels and the white fade screen.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace quiverfall {

class HudManager;

// The parts of the HUD that components outside it are wired to.
struct GameplayHud {
    HudManager* hud = nullptr;
    qf::Text* levelNum = nullptr;
    qf::Text* levelNumBar = nullptr;
    qf::Text* stageText = nullptr;
    qf::Text* testLevelText = nullptr;
    qf::Image* levelProgression = nullptr;
    qf::Text* camSize = nullptr;
    qf::Text* speedValue = nullptr;
    qf::GameObject* revivePanel = nullptr;
    qf::GameObject* abilityCanvas = nullptr;
    qf::GameObject* tuningPanel = nullptr;  // the tuning read-outs, switched by the camera settings
};

// Creates the HUD as a new root object of the scene being built.
GameplayHud BuildGameplayHud(qf::Engine& engine);

}  // namespace quiverfall

// Builds the gameplay scene's HUD: the canvas with the joystick, the level read-outs, the coin
// box, the play button, the pause, failed, cleared, revive and ability panels, the tutorial
// overlay, the start fade, the loading cover and the white fade screen.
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
    qf::Text* stageName = nullptr;    // the top bar's stage by name
    qf::Text* bannerStage = nullptr;  // the start banner's stage by name
    qf::Text* testLevelText = nullptr;
    qf::Image* levelProgression = nullptr;
    qf::Text* camSize = nullptr;
    qf::Text* speedValue = nullptr;
    qf::GameObject* revivePanel = nullptr;
    qf::GameObject* abilityCanvas = nullptr;
    qf::GameObject* tuningPanel = nullptr;  // the tuning read-outs, switched by the camera settings
    qf::GameObject* textPannel = nullptr;   // the tutorial's parts
    qf::GameObject* hand = nullptr;
    qf::GameObject* killTheEnemy = nullptr;
};

// The least room between two HUD elements, canvas units, on every screen shape.
constexpr float kHudMinimumGap = 24;
// The start banner is gone this long after the level starts, before the enemies come.
constexpr float kStartBannerSeconds = 1.3f;

// Creates the HUD as a new root object of the scene being built.
GameplayHud BuildGameplayHud(qf::Engine& engine);
// The tutorial's manager, created after the hero so that its range override follows the hero's
// own reading of the stored range.
void BuildTutorial(qf::Engine& engine, const GameplayHud& hud);

}  // namespace quiverfall

// The hero of the gameplay scene: the archer object with its mover, controllers and look.
#pragma once

#include "engine/core/Engine.h"

namespace quiverfall {

struct Hero {
    qf::GameObject* object = nullptr;
    qf::Transform* arrowPoint = nullptr;
};

// Makes the hero ("Player") in the running scene; the ability panel is the HUD's.
Hero BuildHero(qf::Engine& engine, qf::GameObject* abilityCanvas);

}  // namespace quiverfall

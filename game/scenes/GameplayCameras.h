// Builds the gameplay scene's cameras: the real camera with its brain, and the isometric and
// portrait rigs that follow the hero (the portrait one live at start).
#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"

namespace quiverfall {

struct GameplayCameras {
    qf::VirtualCamera* iso = nullptr;
    qf::VirtualCamera* portrait = nullptr;
};

GameplayCameras BuildGameplayCameras(qf::Engine& engine, qf::Transform* hero);

}  // namespace quiverfall

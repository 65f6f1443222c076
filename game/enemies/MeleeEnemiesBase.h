// The common base of the melee enemies. Here: the visibility flag the hero's target finder reads.
#pragma once

#include "engine/core/Engine.h"

namespace quiverfall {

class MeleeEnemiesBase : public qf::Component {
public:
    // Whether the enemy is on screen, as last measured.
    bool isVisibleForCamera = true;

protected:
    // Only the concrete kinds of melee enemy are components of their own.
    MeleeEnemiesBase() = default;
    MeleeEnemiesBase(const MeleeEnemiesBase&) = default;
};

}  // namespace quiverfall

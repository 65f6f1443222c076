// The common base of the ranged enemies. Here: the level values the level manager hands to a
// ranged enemy when it spawns, and the visibility flag the hero's target finder reads.
#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace quiverfall {

class ProjectileEnemiesBase : public qf::Component {
public:
    bool isVisibleForCamera = true;
    float attackRange = 0;  // world units
    float followRange = 0;
    float totalHealth = 0;  // handed on to the health component
    float minTime = 2;      // seconds, bounds of the attack interval
    float maxTime = 5;
    std::vector<qf::Handle<qf::Transform>> petrollingPointss;

    // Called by the death sequence: stops the enemy's AI and shooting routines.
    virtual void StopCoroutines() { StopAllRoutines(); }

protected:
    // Only the concrete kinds of ranged enemy are components of their own.
    ProjectileEnemiesBase() = default;
    ProjectileEnemiesBase(const ProjectileEnemiesBase&) = default;
};

}  // namespace quiverfall

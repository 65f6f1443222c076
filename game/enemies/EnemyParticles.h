// An enemy's holder of particle effects. Here: the freeze effect the hero's freezing arrows play.
#pragma once

#include "engine/core/Engine.h"
#include "engine/particles/Particles.h"

namespace quiverfall {

class EnemyParticles : public qf::Component {
    QF_COMPONENT(EnemyParticles)
public:
    static void Reflect(qf::TypeBuilder<EnemyParticles>& t);

    qf::Handle<qf::ParticleSystem> freezeSpell;

    // Activates the effect's object and plays it; an absent effect is skipped.
    void PlayParticle(qf::ParticleSystem* particle);
};

}  // namespace quiverfall

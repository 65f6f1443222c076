// An enemy's particle effects: the freeze spell, the hurt and death bursts, the spawn and the
// charge effects.
#pragma once

#include "engine/core/Engine.h"
#include "engine/particles/Particles.h"

namespace quiverfall {

class EnemyParticles : public qf::Component {
    QF_COMPONENT(EnemyParticles)
public:
    static void Reflect(qf::TypeBuilder<EnemyParticles>& t);

    qf::Handle<qf::ParticleSystem> freezeSpell, hurt, death, spawn, charge;

    // Makes room for every effect's particles, so the first hit's burst allocates nothing.
    void Awake() override;
    // Activates the effect's object and plays it; an absent effect is skipped.
    void PlayParticle(qf::ParticleSystem* particle);
};

}  // namespace quiverfall

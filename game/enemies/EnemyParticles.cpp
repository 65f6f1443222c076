// Playing an enemy's particle effects.
#include "game/enemies/EnemyParticles.h"

#include "engine/content/Content.h"

namespace quiverfall {

// Reserves room for the enemy's effects at start-up and plays one on request; the caller picks
// which, as the state machine does with freezeSpell.
void EnemyParticles::Reflect(qf::TypeBuilder<EnemyParticles>& t) {
    t.Field("freezeSpell", &EnemyParticles::freezeSpell)
        .Field("hurt", &EnemyParticles::hurt)
        .Field("death", &EnemyParticles::death)
        .Field("spawn", &EnemyParticles::spawn)
        .Field("charge", &EnemyParticles::charge);
}

void EnemyParticles::Awake() {
    // A template may leave effects unset; those are skipped.
    for (qf::ParticleSystem* effect : {freezeSpell.Get(), hurt.Get(), death.Get(), spawn.Get(), charge.Get()})
        if (effect) effect->Reserve();
}

void EnemyParticles::PlayParticle(qf::ParticleSystem* particle) {
    if (!particle) return;
    particle->gameObject->SetActive(true);
    particle->Play();
}

}  // namespace quiverfall

// Playing an enemy's particle effects.
#include "game/enemies/EnemyParticles.h"

namespace quiverfall {

void EnemyParticles::PlayParticle(qf::ParticleSystem* particle) {
    if (!particle) return;
    particle->gameObject->SetActive(true);
    particle->Play();
}

}  // namespace quiverfall

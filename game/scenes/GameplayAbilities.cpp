// The rings' parent on the hero, the ring templates and three power-up bursts of the hero's
// colours.
#include "game/scenes/GameplayAbilities.h"

#include "engine/particles/Particles.h"
#include "game/player/PlayerAbilities.h"

namespace quiverfall {

// Fills in the PlayerAbilities already on the hero, hanging a ring anchor and three burst emitters
// under the hero's transform so that they move with it. The bursts are built switched off and
// handed over through powerUpParticles.
void BuildAbilityParts(qf::Engine& engine, qf::GameObject& hero) {
    auto* abilities = hero.GetComponent<PlayerAbilities>();
    if (!abilities) return;
    abilities->FireCircle = qf::TemplateRef(kFireCircleTemplate);
    abilities->SwordCircle = qf::TemplateRef(kSwordCircleTemplate);
    abilities->circularAbilityPos = engine.CreateGameObject("CircularAbilityPos", hero.transform)->transform;
    for (qf::Color colour : {qf::Color(1, 0.85f, 0.3f, 1), qf::Color(0.45f, 0.8f, 1, 1), qf::Color(0.7f, 1, 0.5f, 1)}) {
        qf::GameObject* burst = engine.CreateGameObject("PowerUp", hero.transform);
        burst->transform->SetLocalPosition({0, 1, 0});
        auto* effect = burst->AddComponent<qf::ParticleSystem>();
        effect->playOnEnable = false;
        effect->burstCount = 40;
        // With no steady emission, the burst of 40 is the only source of particles.
        effect->emissionRate = 0;
        effect->startLifetime = 0.9f;
        effect->startSpeed = 4;
        effect->startSize = 0.3f;
        effect->startColor = colour;
        effect->endColor = {colour.r, colour.g, colour.b, 0};
        effect->spreadAngle = 80;
        effect->gravity = 0.3f;
        burst->SetActive(false);
        // This appends, so a second call on the same hero would leave six bursts in the list.
        abilities->powerUpParticles.push_back(effect);
    }
}

}  // namespace quiverfall

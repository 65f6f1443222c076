// The damage of a ring of fire or swords around the hero: every enemy that passes out of the
// ring takes 5 damage, and after every second pass the ring rests for 4 seconds.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/particles/Particles.h"

namespace quiverfall {

class EnemyHealthController;

class CircularAttacks : public qf::Component {
    QF_COMPONENT(CircularAttacks)
public:
    static void Reflect(qf::TypeBuilder<CircularAttacks>& t);

    int i = 0;                                                // passes dealt, over every enemy touched
    qf::Handle<EnemyHealthController> enemyHealthController;  // the last enemy touched
    qf::Handle<qf::ParticleSystem> Particle;
    qf::Handle<qf::AudioSource> impactClip;

    static constexpr float kDamage = 5;
    static constexpr float kRestSeconds = 4;

    void OnTriggerExit(qf::Collider& other) override;

private:
    qf::Routine Rest();
    void Show(bool shown);
};

}  // namespace quiverfall

// The hero's health. Here: the live instance and whether the hero is dead, which the arrows'
// firing rule and every damage source read.
#pragma once

#include "engine/core/Engine.h"
#include "engine/particles/Particles.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace qf {
template <class T>
class TypeBuilder;
}

namespace quiverfall {

class PlayerHealthEffects : public qf::Component {
    QF_COMPONENT(PlayerHealthEffects)
public:
    static void Reflect(qf::TypeBuilder<PlayerHealthEffects>& t);

    // Published when the hero first runs.
    static inline qf::Handle<PlayerHealthEffects> Instance;

    // The hero is dead; every damage source ignores it while set.
    bool isDead = false;
    // The health bar's slider, which holds the hero's health.
    qf::Handle<qf::Slider> playerHealth;
    qf::Handle<qf::ParticleSystem> healEffect;  // played by the heal ability
    qf::Handle<qf::Text> totalHealth;           // the health number

    void Start() override;
};

}  // namespace quiverfall

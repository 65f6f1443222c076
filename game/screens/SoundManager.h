// An enemy's small sound player: its idle, spawn, throw, hit, death, coin and charge sounds,
// played once each on the gameplay scene's shared effects source.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class SoundManager : public qf::Component {
    QF_COMPONENT(SoundManager)
public:
    static void Reflect(qf::TypeBuilder<SoundManager>& t);

    qf::Handle<qf::AudioSource> effectsSource;  // replaced by the shared source at first run
    qf::ClipRef idleSound, SpawnSound, ThrowSound, HitSound, DeathSound, coins, charge;

    void Start() override;
    // Plays the clip once; an absent or unknown clip, or no source, plays nothing.
    void PlaySound(const qf::ClipRef& clip);
    void PlayChargeSound() { PlaySound(charge); }
};

}  // namespace quiverfall

// The shared sound player of the gameplay scene: one-shot sounds of the hero, the HUD and the
// level on one effects source. Here: playing a clip and the click sound.
#pragma once

#include "engine/audio/AudioSource.h"
#include "game/core/GameContent.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class PlayerSounds : public qf::Component {
    QF_COMPONENT(PlayerSounds)
public:
    static void Reflect(qf::TypeBuilder<PlayerSounds>& t);

    qf::Handle<qf::AudioSource> effectsSource;
    qf::Handle<qf::AudioSource> footStepSource;
    // Clips of the game's sound set, by name.
    qf::ClipRef footSteps, HitSound, DeathSound, attackSound, powerUpStop, coinsCollected, foundAngle, victory,
        uiClickSound, pannelOpenSwish;

    // Plays the clip once over whatever is sounding; an absent or unknown clip is ignored.
    void PlaySound(const qf::ClipRef& clip);
    void PlayClickSound() { PlaySound(uiClickSound); }
};

}  // namespace quiverfall

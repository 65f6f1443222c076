// The shared sound player of the gameplay scene: one-shot sounds of the hero, the HUD and the
// level on one effects source, and the music and effects switches with their HUD icons.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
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
    // Objects whose audio sources the music and effects switches turn on and off.
    std::vector<qf::Handle<qf::GameObject>> allMusicAudioSource, allEffects;

    // Applies the switches as they stand: sources on or off, the HUD's icons.
    void Start() override;
    void MusicToggle();
    // Gate sounds follow the effects switch like the other effect sources.
    void EffectsToggle();

    // Plays the clip once over whatever is sounding; an absent or unknown clip is ignored.
    void PlaySound(const qf::ClipRef& clip);
    // The same, quieter or louder (1 as authored): small sounds that come in numbers, such as
    // each coin, stay under the bow.
    void PlaySound(const qf::ClipRef& clip, float volumeScale);
    void PlayClickSound() { PlaySound(uiClickSound); }
};

}  // namespace quiverfall

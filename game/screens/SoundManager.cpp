// The enemy's one-shot sounds on the shared effects source.
#include "game/screens/SoundManager.h"

#include "engine/audio/AudioSystem.h"
#include "game/core/GameManager.h"

namespace quiverfall {

// Plays named clips as one-shots on a single audio source. Start settles which source that is and
// plays the spawn sound; later sounds go through PlaySound, which looks the clip up by name on
// each call.
void SoundManager::Reflect(qf::TypeBuilder<SoundManager>& t) {
    t.Field("effectsSource", &SoundManager::effectsSource)
        .Field("idleSound", &SoundManager::idleSound)
        .Field("SpawnSound", &SoundManager::SpawnSound)
        .Field("ThrowSound", &SoundManager::ThrowSound)
        .Field("HitSound", &SoundManager::HitSound)
        .Field("DeathSound", &SoundManager::DeathSound)
        .Field("coins", &SoundManager::coins)
        .Field("charge", &SoundManager::charge)
        .Method("PlayChargeSound", &SoundManager::PlayChargeSound);
}

void SoundManager::Start() {
    // Must come before the spawn sound, which would otherwise miss the shared source; without a
    // game manager the reflected source stays.
    if (GameManager* gm = GameManager::Current()) effectsSource = gm->effectSource;
    PlaySound(SpawnSound);
}

void SoundManager::PlaySound(const qf::ClipRef& clip) {
    if (clip.Empty() || !effectsSource) return;
    if (qf::AudioClipRef sound = qf::AudioSystem::Get().FindClip(clip.name)) effectsSource->PlayOneShot(sound);
}

}  // namespace quiverfall

// One-shot sounds on the shared effects source.
#include "game/player/PlayerSounds.h"

#include "engine/audio/AudioSystem.h"

namespace quiverfall {

void PlayerSounds::PlaySound(const qf::ClipRef& clip) {
    if (clip.Empty() || !effectsSource) return;
    if (qf::AudioClipRef sound = qf::AudioSystem::Get().FindClip(clip.name)) effectsSource->PlayOneShot(sound);
}

}  // namespace quiverfall

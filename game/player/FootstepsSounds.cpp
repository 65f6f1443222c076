// The footstep player.
#include "game/player/FootstepsSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace quiverfall {

// Plays a random footstep clip whenever PlayFootstepSound is called, through the audio source
// Start finds on the same object. Before Start, or without a source, the call is silent.
void FootstepsSounds::Reflect(qf::TypeBuilder<FootstepsSounds>& t) {
    t.Field("footstepSounds", &FootstepsSounds::footstepSounds)
        .Field("interval", &FootstepsSounds::interval)
        .Method("PlayFootstepSound", &FootstepsSounds::PlayFootstepSound);
}

void FootstepsSounds::Start() {
    audioSource = GetComponent<qf::AudioSource>();
    timer = interval;
}

void FootstepsSounds::Update() {
    timer -= qf::Time::DeltaTime();
    if (timer <= 0) timer = interval;
}

void FootstepsSounds::PlayFootstepSound() {
    if (footstepSounds.empty() || !audioSource) return;
    // The list size serves as an exclusive upper bound: three clips give 0, 1 or 2.
    const int pick = qf::Random::Range(0, static_cast<int>(footstepSounds.size()));
    // The clip is looked up by name at each step, and a name that finds none plays nothing.
    if (qf::AudioClipRef clip = qf::AudioSystem::Get().FindClip(footstepSounds[static_cast<size_t>(pick)].name))
        audioSource->PlayOneShot(clip);
}

}  // namespace quiverfall

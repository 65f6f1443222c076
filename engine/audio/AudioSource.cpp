// Sources hand their sounds to the audio system; they only decide whether they may sound.
#include "engine/audio/AudioSource.h"

#include <atomic>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"

namespace qf {

// Checks whether a source may sound, then passes the request to the audio system, which does the
// playing and reports state and position per source. Awake must run first, because it stores the
// system pointer that the other calls use. Starting a sound also needs a clip and an active,
// enabled component, while stopping needs neither.
void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}
namespace {
// Incremented before use, so the first source gets id 1; being atomic, it gives sources built on
// different threads different ids.
std::atomic<uint32_t> lastSourceId{0};
}

AudioSource::AudioSource() : id(++lastSourceId) {}

// A copy takes the settings but a fresh id, and leaves system for its own Awake to set.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      id(++lastSourceId) {}

void AudioSource::Awake() {
    system = &AudioSystem::Get();
}

// Runs on every enable, so playOnAwake starts the clip again after each disable.
void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    if (system) system->StopSource(*this, false);
}

void AudioSource::OnDestroy() {
    OnDisable();
}

void AudioSource::Play() {
    if (!system || !clip || !IsActiveAndEnabled()) return;
    system->StartMain(*this);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!system || !oneShot || !IsActiveAndEnabled()) return;
    system->StartOneShot(*this, oneShot, volumeScale);
}

void AudioSource::Stop() {
    if (system) system->StopSource(*this, true);
}

bool AudioSource::IsPlaying() const {
    return system && system->IsPlaying(*this);
}

float AudioSource::PlaybackTime() const {
    return system ? system->MainPosition(*this) : 0;
}

}  // namespace qf

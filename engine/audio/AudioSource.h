// A sound emitter on a scene object: one main clip (play, which restarts it, stop, loop, play
// when enabled) and any number of one-shots on top that never cut each other. A source that
// is disabled or on an inactive object plays nothing, and disabling it silences it.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Component.h"

namespace qf {

class AudioSystem;

class AudioSource final : public Component {
    QF_COMPONENT(AudioSource)
public:
    AudioSource();
    AudioSource(const AudioSource& other);

    AudioClipRef clip;
    // 0..1; changes reach sounds already playing within a frame.
    float volume = 1;
    bool loop = false;
    // Plays `clip` every time the source becomes enabled on an active object.
    bool playOnAwake = true;
    // Silences the source without stopping it.
    bool mute = false;

    // Starts `clip` from its beginning; a main clip already playing restarts.
    void Play();
    // Plays `clip` once more over whatever is playing, at volume times volumeScale.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    // Stops the main clip and every one-shot of this source.
    void Stop();
    // The main clip or a one-shot is sounding.
    bool IsPlaying() const;
    // Seconds into the main clip (0 when it is not playing).
    float PlaybackTime() const;

    // Distinguishes sources in the play log; unique per source in a run.
    uint32_t Id() const { return id; }

    // Templates set clip (a sound's name), volume, loop, playOnAwake and mute, and may call
    // Play and Stop by name.
    static void Reflect(TypeBuilder<AudioSource>& type);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSystem* system = nullptr;
    uint32_t id;
};

}  // namespace qf

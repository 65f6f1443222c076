// The voice table behind the audio service: fixed slots summed into a stereo buffer. Shared
// between the main thread (start, stop, volume) and the device's thread (mixing) under a lock.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "engine/audio/AudioClip.h"

namespace qf::audio {

struct Voice {
    AudioClipRef clip;
    uint32_t source = 0;
    size_t position = 0;
    float gain = 1;   // the source's volume (0 while muted)
    float scale = 1;  // a one-shot's own volume scale
    bool loop = false;
    bool main = false;  // the source's main clip (as opposed to a one-shot)
    bool active = false;
    uint64_t started = 0;
};

class Mixer {
public:
    static constexpr int kVoices = 64;

    // A new main clip replaces the source's previous one; otherwise the sound takes a free
    // slot. When every slot is busy it takes the oldest non-looping sound's slot, or else the
    // oldest loop's, and returns the sound it cut short (an inactive voice when none was).
    Voice Start(uint32_t source, AudioClipRef clip, float gain, float scale, bool loop, bool main);
    void Stop(uint32_t source);
    void SetGain(uint32_t source, float gain);
    void SetMaster(float volume);
    float Master() const;

    int Count() const;
    int Count(uint32_t source) const;
    // Samples into the source's main clip, or -1 when it is not playing.
    long MainPosition(uint32_t source) const;

    // Writes `frames` interleaved stereo frames (overwriting `out`) and advances every voice.
    void Mix(float* out, int frames);
    // Advances every voice as if `frames` were mixed, producing nothing.
    void Advance(int frames);

private:
    void Step(Voice& v, size_t frames);
    mutable std::mutex mutex;
    std::array<Voice, kVoices> voices{};
    uint64_t counter = 0;
    float master = 1;
};

}  // namespace qf::audio

// Mixing: every active voice summed at its gain, advanced, and let go at its end unless looping.
#include "engine/audio/internal/Mixer.h"

#include <algorithm>

namespace qf::audio {

// Keeps a fixed table of voices that is filled by Start and summed into stereo by Mix. Stop and
// SetGain act on every voice of a source, main clip and one-shots alike. Mix and Advance both move
// voices through Step, which frees a slot once its clip has ended. The table, the master volume
// and the start counter are touched only under the mutex, and Step relies on its caller already
// holding it.
Voice Mixer::Start(uint32_t source, AudioClipRef clip, float gain, float scale, bool loop, bool main) {
    // An active voice therefore has at least one sample, which Mix needs to read its first sample
    // and Step needs for its remainder.
    if (!clip || clip->samples.empty()) return {};
    std::lock_guard lock(mutex);
    Voice* slot = nullptr;
    // Only a main clip looks for its predecessor, so one-shots of the same source pile up in slots
    // of their own.
    if (main)
        for (Voice& v : voices)
            if (v.active && v.main && v.source == source) slot = &v;
    if (!slot)
        for (Voice& v : voices)
            if (!v.active) {
                slot = &v;
                break;
            }
    Voice dropped;
    if (!slot) {
        // Every slot is busy: a sound that ends anyway goes before a loop, the oldest first.
        for (Voice& v : voices)
            if (!slot || (slot->loop && !v.loop) || (slot->loop == v.loop && v.started < slot->started)) slot = &v;
        // Copied before the slot is overwritten, so the caller learns which sound was cut.
        // Replacing a source's own main clip is not reported: the returned voice stays inactive.
        dropped = *slot;
    }
    *slot = Voice{std::move(clip), source, 0, gain, scale, loop, main, true, ++counter};
    return dropped;
}

void Mixer::Stop(uint32_t source) {
    std::lock_guard lock(mutex);
    for (Voice& v : voices)
        if (v.active && v.source == source) v = Voice{};
}

void Mixer::SetGain(uint32_t source, float gain) {
    std::lock_guard lock(mutex);
    for (Voice& v : voices)
        if (v.active && v.source == source) v.gain = gain;
}

void Mixer::SetMaster(float volume) {
    std::lock_guard lock(mutex);
    master = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::Master() const {
    std::lock_guard lock(mutex);
    return master;
}

int Mixer::Count() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.active; }));
}

int Mixer::Count(uint32_t source) const {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(voices.begin(), voices.end(),
                                          [source](const Voice& v) { return v.active && v.source == source; }));
}

long Mixer::MainPosition(uint32_t source) const {
    std::lock_guard lock(mutex);
    for (const Voice& v : voices)
        if (v.active && v.main && v.source == source) return static_cast<long>(v.position);
    return -1;
}

// The remainder keeps a loop in phase even when a block spans it several times: length 100,
// position 90 and 250 frames give 340, then 40.
void Mixer::Step(Voice& v, size_t frames) {
    size_t length = v.clip->samples.size();
    v.position += frames;
    if (v.position < length) return;
    if (v.loop)
        v.position %= length;
    else
        v = Voice{};
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    std::lock_guard lock(mutex);
    for (Voice& v : voices) {
        if (!v.active) continue;
        // This reference ends with the voice's hold on its clip, so Step, which may reset the
        // voice, has to come after the loop.
        const std::vector<float>& samples = v.clip->samples;
        float gain = v.gain * v.scale * master;
        size_t length = samples.size();
        // A local cursor; v.position moves only in Step, so mixed and merely advanced voices keep
        // the same time.
        size_t position = v.position;
        for (size_t i = 0; i < static_cast<size_t>(frames); ++i) {
            float s = samples[position] * gain;
            out[2 * i] += s;
            out[2 * i + 1] += s;
            if (++position >= length) {
                if (!v.loop) break;
                position = 0;
            }
        }
        Step(v, static_cast<size_t>(frames));
    }
    // Many loud sounds at once must not wrap around: clip at full scale.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::Advance(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex);
    for (Voice& v : voices)
        if (v.active) Step(v, static_cast<size_t>(frames));
}

}  // namespace qf::audio

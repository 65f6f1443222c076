// A tiny synthesizer for the sound set: oscillators with pitch sweeps, filtered noise and
// attack/release envelopes, written into mono buffers.
#pragma once

#include <cstdint>
#include <vector>

namespace qf::audio::synth {

enum class Wave { Sine, Triangle, Square, Saw };

struct Tone {
    float start = 0;      // seconds into the buffer
    float length = 0.1f;  // seconds
    float fromHz = 440;
    float toHz = 440;  // exponential sweep from fromHz
    Wave wave = Wave::Sine;
    float amplitude = 0.5f;
    float attack = 0.005f;  // seconds to full level
    float release = 0.05f;  // seconds of fade at the end (after an exponential-ish decay)
    float decay = 0;        // > 0: level falls by e every `decay` seconds after the attack
    float vibratoHz = 0;
    float vibratoDepth = 0;  // share of the pitch
};

struct Noise {
    float start = 0;
    float length = 0.1f;
    float amplitude = 0.3f;
    float attack = 0.002f;
    float release = 0.05f;
    float decay = 0;
    // One-pole low-pass: 1 passes everything, small values give a dull thud. Sweeps linearly.
    float fromBrightness = 1;
    float toBrightness = 1;
    uint32_t seed = 1;
};

class Buffer {
public:
    Buffer(float seconds, int sampleRate);
    void Add(const Tone& tone);
    void Add(const Noise& noise);
    // Scales the whole buffer so its loudest sample is `peak`.
    void Normalize(float peak);
    std::vector<float> Take() { return std::move(samples); }
    int SampleRate() const { return rate; }

private:
    float Envelope(float t, float length, float attack, float release, float decay) const;
    std::vector<float> samples;
    int rate;
};

// Equal-tempered pitch: semitones above A4 (440 Hz).
float Note(int semitonesFromA4);

}  // namespace qf::audio::synth

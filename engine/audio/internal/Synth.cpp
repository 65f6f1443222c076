// Oscillators, noise and envelopes for the synthesized sound set.
#include "engine/audio/internal/Synth.h"

#include <algorithm>
#include <cmath>

namespace qf::audio::synth {
namespace {
// Builds sounds by adding layers into a mono buffer: each Add computes a tone or a noise burst
// sample by sample, shapes it with Envelope and sums it onto what is there. Layers may overlap,
// and those running past the buffer's end are cut. Sums are not limited while adding, so Normalize
// belongs after the last layer and before Take, which moves the samples out.
constexpr float kTwoPi = 6.28318530718f;

float Oscillator(Wave wave, float phase) {
    // Keeps only the fraction of a cycle, so 1.25 and -0.75 both read the wave at 0.25.
    float p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * p);
        case Wave::Triangle:
            // Starts at 1, falls to -1 at half a cycle and climbs back: p = 0.25 gives 0.
            return 4 * std::abs(p - 0.5f) - 1;
        case Wave::Square:
            return p < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw:
            return 2 * p - 1;
    }
    return 0;
}
}  // namespace

Buffer::Buffer(float seconds, int sampleRate)
    : samples(static_cast<size_t>(std::max(0.0f, seconds) * sampleRate), 0.0f), rate(sampleRate) {}

// Multiplies attack, decay and release, so they may overlap in a short sound. With length 0.1 and
// release 0.05, t = 0.075 leaves 0.025 to go and halves the level.
float Buffer::Envelope(float t, float length, float attack, float release, float decay) const {
    float level = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    if (decay > 0 && t > attack) level *= std::exp(-(t - attack) / decay);
    float untilEnd = length - t;
    if (release > 0 && untilEnd < release) level *= std::max(0.0f, untilEnd / release);
    return level;
}

void Buffer::Add(const Tone& tone) {
    size_t first = static_cast<size_t>(tone.start * rate);
    size_t count = static_cast<size_t>(tone.length * rate);
    float ratio = tone.toHz / tone.fromHz;
    double phase = 0;
    for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
        float t = static_cast<float>(i) / rate;
        // Equal times give equal pitch ratios: 400 to 100 Hz passes 200 Hz halfway, not 250.
        // fromHz must not be zero, since the ratio divides by it.
        float hz = tone.fromHz * std::pow(ratio, t / tone.length);
        if (tone.vibratoHz > 0) hz *= 1 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        // Summing the phase step by step keeps the wave continuous while sweep and vibrato change
        // the pitch; computing it from t and the current pitch would make it jump.
        phase += hz / rate;
        float env = Envelope(t, tone.length, tone.attack, tone.release, tone.decay);
        samples[first + i] += tone.amplitude * env * Oscillator(tone.wave, static_cast<float>(phase));
    }
}

void Buffer::Add(const Noise& noise) {
    size_t first = static_cast<size_t>(noise.start * rate);
    size_t count = static_cast<size_t>(noise.length * rate);
    uint32_t state = noise.seed ? noise.seed : 1;
    float filtered = 0;
    for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
        float t = static_cast<float>(i) / rate;
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and map to -1 up to just below 1. The same seed
        // gives the same noise on every run.
        float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2 - 1;
        float k = noise.fromBrightness + (noise.toBrightness - noise.fromBrightness) * (t / noise.length);
        // The lower bound keeps the filter moving: at 0 it would hold its last value.
        filtered += std::clamp(k, 0.001f, 1.0f) * (white - filtered);
        float env = Envelope(t, noise.length, noise.attack, noise.release, noise.decay);
        samples[first + i] += noise.amplitude * env * filtered;
    }
}

void Buffer::Normalize(float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    // A silent or empty buffer has no peak to divide by and stays as it is.
    if (loudest <= 0) return;
    float k = peak / loudest;
    for (float& s : samples) s *= k;
}

// Twelve semitones double the pitch: 12 gives 880 Hz, -12 gives 220 Hz.
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

}  // namespace qf::audio::synth

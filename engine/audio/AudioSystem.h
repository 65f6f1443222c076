// The audio service: the mixer that sums every playing sound onto the output device (SDL's
// audio device, or a silent device when headless or when none exists), and the play log that
// tells tests what played, when and on which source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineSystem.h"

namespace qf {

class Engine;
class AudioSource;

namespace audio {
class Mixer;
class Device;
struct Voice;
}  // namespace audio

enum class AudioOutput {
    Silent,  // sounds advance with the frame clock and are heard by no one (headless, tests)
    Device,  // the system's sound device; falls back to Silent when it cannot be opened
};

// Makes AudioSource known to templates, with its fields. Called once by the program at start.
void RegisterAudioTypes();

// One entry of the play log.
struct PlayRecord {
    // Dropped: a sound cut short because every voice was busy; `source`, `clip` and `loop`
    // tell which (the play that took its voice follows it in the log).
    enum class Kind { Play, OneShot, Stop, Dropped };
    Kind kind = Kind::Play;
    double time = 0;     // unscaled seconds since the engine started
    uint64_t frame = 0;  // frame number
    uint32_t sourceId = 0;
    std::string source;  // the source's object name
    std::string clip;    // empty for Stop
    float volume = 1;
    bool loop = false;
};

class AudioSystem final : public EngineSystem {
public:
    // Adds the audio system to the engine unless present. `output` is only honoured the first
    // time; the window build asks for the device, everything else gets silence.
    static AudioSystem& Install(Engine& engine, AudioOutput output = AudioOutput::Silent);
    // The running engine's audio system, installed silent on first use.
    static AudioSystem& Get();

    explicit AudioSystem(AudioOutput output = AudioOutput::Silent);
    ~AudioSystem() override;

    // What is actually in use (Silent when the device could not be opened).
    AudioOutput Output() const { return output; }
    // A clip of the game's sound set by name, or null.
    AudioClipRef FindClip(std::string_view name) const;

    // Scales everything, 0..1.
    void SetMasterVolume(float volume);
    float MasterVolume() const;

    // Sounds currently playing, in total and for one source.
    int PlayingVoices() const;
    int PlayingVoices(uint32_t sourceId) const;

    // Everything played and stopped so far, oldest first (the oldest entries are dropped past
    // a few thousand).
    const std::vector<PlayRecord>& PlayLog() const { return playLog; }
    // How often a clip was started (Play or one-shot) since the last clear.
    size_t PlayCount(std::string_view clip) const;
    void ClearPlayLog() { playLog.clear(); }

    // Mixes the next `frames` stereo frames (interleaved left/right) as the device would hear
    // them and advances playback. Meant for the silent device and tests; with a real device
    // the device pulls samples itself.
    void MixInto(float* stereo, int frames);

    // With the silent device, sounds advance by the frame's real time here; every frame,
    // volume changes reach playing sounds and finished sounds are let go.
    void Advance(float deltaTime, float unscaledDeltaTime) override;

    // Used by AudioSource.
    void StartMain(AudioSource& source);
    void StartOneShot(AudioSource& source, const AudioClipRef& clip, float volumeScale);
    void StopSource(AudioSource& source, bool logIt);
    bool IsPlaying(const AudioSource& source) const;
    float MainPosition(const AudioSource& source) const;

private:
    void Record(PlayRecord::Kind kind, const AudioSource& source, const AudioClip* clip, float volume);
    PlayRecord& NewRecord(PlayRecord::Kind kind);
    // Logs a sound the mixer cut short to make room (nothing for an inactive voice).
    void RecordDropped(const audio::Voice& voice);
    float Gain(const AudioSource& source) const;

    AudioOutput output;
    std::unique_ptr<audio::Mixer> mixer;
    std::unique_ptr<audio::Device> device;
    std::vector<PlayRecord> playLog;
    std::vector<AudioSource*> sounding;  // sources that started something, for volume updates
    double silentBacklog = 0;            // fractional frames the silent device still owes
};

}  // namespace qf

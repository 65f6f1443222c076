// The audio service: the mixer, the device it plays on, and the play log.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/internal/Device.h"
#include "engine/audio/internal/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qf {
namespace {
// Starts, stops and logs sounds on behalf of audio sources. A start goes to the mixer first, which
// hands back the voice it had to cut short; that loss is logged, the source joins the `sounding`
// list, and the new play is logged last. Each frame, Advance moves the mixer on when no device
// does so, pushes current volumes into it and lets finished sources go. `sounding` holds bare
// pointers that Advance dereferences, so a source still listed must go through StopSource before
// it is destroyed.
constexpr size_t kPlayLogLimit = 4096;
}

AudioSystem& AudioSystem::Install(Engine& engine, AudioOutput output) {
    if (auto* existing = engine.GetSystem<AudioSystem>()) return *existing;
    return engine.EmplaceService<AudioSystem>(output);
}

AudioSystem& AudioSystem::Get() {
    return Install(Engine::Current());
}

AudioSystem::AudioSystem(AudioOutput requested) : output(AudioOutput::Silent), mixer(std::make_unique<audio::Mixer>()) {
    playLog.reserve(kPlayLogLimit);  // the log's whole room now: a sound in play allocates nothing
    sounding.reserve(64);
    SoundBank::Game();  // synthesize now rather than at the first sound
    // `output` turns to Device only once the device has opened, so a failed open leaves Advance
    // driving playback.
    if (requested == AudioOutput::Device) {
        std::string error;
        device = audio::Device::Open(*mixer, SoundBank::kSampleRate, error);
        if (device)
            output = AudioOutput::Device;
        else
            PlatformLog::Warning("audio: no sound device (" + error + "); playing silently");
    }
}

AudioSystem::~AudioSystem() {
    device.reset();  // stop the device's thread before the mixer goes
}

AudioClipRef AudioSystem::FindClip(std::string_view name) const {
    return SoundBank::Game().Find(name);
}

void AudioSystem::SetMasterVolume(float volume) {
    mixer->SetMaster(volume);
}
float AudioSystem::MasterVolume() const {
    return mixer->Master();
}

int AudioSystem::PlayingVoices() const {
    return mixer->Count();
}
int AudioSystem::PlayingVoices(uint32_t sourceId) const {
    return mixer->Count(sourceId);
}

size_t AudioSystem::PlayCount(std::string_view clip) const {
    return static_cast<size_t>(std::count_if(playLog.begin(), playLog.end(), [&](const PlayRecord& r) {
        bool started = r.kind == PlayRecord::Kind::Play || r.kind == PlayRecord::Kind::OneShot;
        return started && r.clip == clip;
    }));
}

void AudioSystem::MixInto(float* stereo, int frames) {
    mixer->Mix(stereo, frames);
}

float AudioSystem::Gain(const AudioSource& source) const {
    return source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f);
}

void AudioSystem::Record(PlayRecord::Kind kind, const AudioSource& source, const AudioClip* clip, float volume) {
    PlayRecord& r = NewRecord(kind);
    r.sourceId = source.Id();
    r.source = source.gameObject ? source.gameObject->name : std::string();
    if (clip) r.clip = clip->name;
    r.volume = volume;
    r.loop = kind == PlayRecord::Kind::Play && source.loop;
}

// The returned reference holds only until the log is next changed. At 4096 entries the oldest 2048
// go first, so the new one makes 2049 and the reserved room is not outgrown.
PlayRecord& AudioSystem::NewRecord(PlayRecord::Kind kind) {
    // Keep the newest half when full, so a long run keeps what happened lately.
    if (playLog.size() >= kPlayLogLimit) playLog.erase(playLog.begin(), playLog.begin() + kPlayLogLimit / 2);
    PlayRecord& r = playLog.emplace_back();
    r.kind = kind;
    r.time = Engine::Exists() ? Engine::Current().GetTime().unscaledTime : 0;
    r.frame = Engine::Exists() ? Engine::Current().GetTime().frameCount : 0;
    return r;
}

void AudioSystem::RecordDropped(const audio::Voice& voice) {
    if (!voice.active) return;
    PlayRecord& r = NewRecord(PlayRecord::Kind::Dropped);
    r.sourceId = voice.source;
    // A voice carries only its source's id, so the name is looked up among listed sources and
    // stays empty if that source has left the list.
    for (const AudioSource* s : sounding)
        if (s->Id() == voice.source && s->gameObject) r.source = s->gameObject->name;
    if (voice.clip) r.clip = voice.clip->name;
    r.volume = voice.gain * voice.scale;
    r.loop = voice.loop;
}

void AudioSystem::StartMain(AudioSource& source) {
    RecordDropped(mixer->Start(source.Id(), source.clip, Gain(source), 1, source.loop, true));
    if (std::find(sounding.begin(), sounding.end(), &source) == sounding.end()) sounding.push_back(&source);
    // Logs the volume as set on the source, so a muted source still records its own volume rather
    // than 0.
    Record(PlayRecord::Kind::Play, source, source.clip.get(), source.volume);
}

void AudioSystem::StartOneShot(AudioSource& source, const AudioClipRef& clip, float volumeScale) {
    // A negative scale becomes silence. Volume 0.5 with scale 0.6 is logged as 0.3.
    float scale = std::max(0.0f, volumeScale);
    RecordDropped(mixer->Start(source.Id(), clip, Gain(source), scale, false, false));
    if (std::find(sounding.begin(), sounding.end(), &source) == sounding.end()) sounding.push_back(&source);
    Record(PlayRecord::Kind::OneShot, source, clip.get(), source.volume * scale);
}

void AudioSystem::StopSource(AudioSource& source, bool logIt) {
    // Read before the stop, since afterwards the count could not tell whether anything was cut
    // off.
    bool wasPlaying = mixer->Count(source.Id()) > 0;
    mixer->Stop(source.Id());
    std::erase(sounding, &source);
    if (logIt || wasPlaying) Record(PlayRecord::Kind::Stop, source, nullptr, 0);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return mixer->Count(source.Id()) > 0;
}

float AudioSystem::MainPosition(const AudioSource& source) const {
    long position = mixer->MainPosition(source.Id());
    // A negative position means the source has no main clip playing.
    return position < 0 ? 0.0f : static_cast<float>(position) / SoundBank::kSampleRate;
}

void AudioSystem::Advance(float, float unscaledDeltaTime) {
    if (output == AudioOutput::Silent) {
        // Sound runs on the real clock: it goes on while the game is paused.
        silentBacklog += static_cast<double>(unscaledDeltaTime) * SoundBank::kSampleRate;
        // Only whole frames can be mixed. A backlog of 735.6 advances 735 and carries 0.6 into the
        // next frame, so rounding never makes the sound drift from the clock.
        int frames = static_cast<int>(std::floor(silentBacklog));
        silentBacklog -= frames;
        mixer->Advance(frames);
    }
    for (size_t i = 0; i < sounding.size();) {
        AudioSource* s = sounding[i];
        if (mixer->Count(s->Id()) == 0) {
            // The last entry fills the gap, so `i` stays put to examine it next; the order of the
            // list carries no meaning.
            sounding[i] = sounding.back();
            sounding.pop_back();
            continue;
        }
        // A one-shot's scale is kept apart from the gain in its voice, so updating the gain does
        // not undo it.
        mixer->SetGain(s->Id(), Gain(*s));
        ++i;
    }
}

}  // namespace qf

// Audio sources in templates: their fields by the names templates use, and clips by name.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/content/Content.h"

namespace qf {

bool FieldCodec<AudioClipRef>::Read(const ContentValue& value, AudioClipRef& out, FieldReader& reader) {
    if (value.IsNull() || (value.IsString() && value.AsString().empty())) {
        out.reset();
        return true;
    }
    if (!value.IsString()) {
        reader.Problem("expected the name of a sound clip (\"ArrowHit\")");
        return false;
    }
    AudioClipRef clip = SoundBank::Game().Find(value.AsString());
    if (!clip) {
        reader.Problem("no sound clip named '" + std::string(value.AsString()) + "'");
        return false;
    }
    out = std::move(clip);
    return true;
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

void RegisterAudioTypes() {
    ComponentTypes::Register<AudioSource>();
}

}  // namespace qf

// Registers the audio source, whose fields are declared beside its class, and reads clips by name.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/content/Content.h"

namespace qf {

// Turns the clip name in a template into a shared clip from the sound bank, and exposes the
// source's fields and methods to templates by name. Null or an empty string clears the clip and
// counts as success. A value of another type or an unknown name reports a problem, returns false
// and leaves out unchanged.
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

void RegisterAudioTypes() {
    ComponentTypes::Register<AudioSource>();
}

}  // namespace qf

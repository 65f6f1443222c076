// A sound in memory: mono samples at the mixer's rate, shared by every source that plays it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qf {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    float Length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0; }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

class ContentValue;
class FieldReader;
template <class F>
struct FieldCodec;

// Templates name a clip of the game's sound set ("clip": "ArrowHit"); null or "" is none. A name
// that is not in the set is a problem of the template.
template <>
struct FieldCodec<AudioClipRef> {
    static bool Read(const ContentValue& value, AudioClipRef& out, FieldReader& reader);
};

}  // namespace qf

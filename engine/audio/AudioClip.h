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

}  // namespace qf

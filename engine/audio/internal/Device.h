// The sound device the mixer plays on. Only the implementation knows SDL.
#pragma once

#include <memory>
#include <string>

namespace qf::audio {

class Mixer;

class Device {
public:
    // Opens the system's default output and starts pulling samples from the mixer on the
    // device's own thread; null (with the reason in `error`) when there is no usable device.
    static std::unique_ptr<Device> Open(Mixer& mixer, int sampleRate, std::string& error);
    virtual ~Device() = default;
};

}  // namespace qf::audio

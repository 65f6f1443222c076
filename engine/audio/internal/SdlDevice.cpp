// SDL's audio device with callback mixing: 32-bit float stereo; SDL converts if the hardware
// wants another format.
#include <SDL.h>

#include "engine/audio/internal/Device.h"
#include "engine/audio/internal/Mixer.h"

namespace qf::audio {
namespace {

class SdlDevice final : public Device {
public:
    SdlDevice(SDL_AudioDeviceID id) : id(id) {}
    // Closing the device first ends the callbacks, then the subsystem reference taken in Open is
    // given back. The mixer must outlive this object, since Pull reaches it through a bare
    // pointer.
    ~SdlDevice() override {
        SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    SDL_AudioDeviceID id;
};

// Runs on SDL's audio thread. A frame is two floats, 8 bytes, so 8192 bytes ask for 1024 frames.
void Pull(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(user);
    mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

std::unique_ptr<Device> Device::Open(Mixer& mixer, int sampleRate, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Pull;
    want.userdata = &mixer;
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        // Balances the successful init above, after the error text has been read.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused, so no callback comes before this call.
    SDL_PauseAudioDevice(id, 0);
    return std::make_unique<SdlDevice>(id);
}

}  // namespace qf::audio

// Haptic pulses: counted, logged and handed to the rumble.
#include "engine/platform/Haptics.h"

#include <array>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"

namespace qf {

namespace {

struct PulseShape {
    const char* line;
    float strength;
    int milliseconds;
};

// Short and crisp like a phone's impact feedback, stronger and longer by step.
constexpr std::array<PulseShape, 3> Shapes = {{
    {"Haptics: light pulse", 0.3f, 20},
    {"Haptics: medium pulse", 0.6f, 35},
    {"Haptics: heavy pulse", 1.0f, 50},
}};

struct HapticState {
    std::mutex mutex;
    std::shared_ptr<const Haptics::Rumble> rumble;  // shared, so a pulse copies no closure
    std::array<int, 3> played{};
};

HapticState& State() {
    static HapticState state;
    return state;
}

}  // namespace

void Haptics::Play(HapticPulse pulse) {
    auto index = static_cast<size_t>(pulse);
    if (index >= Shapes.size()) return;
    const PulseShape& shape = Shapes[index];
    std::shared_ptr<const Rumble> rumble;
    {
        std::lock_guard lock(State().mutex);
        ++State().played[index];
        rumble = State().rumble;
    }
    PlatformLog::Info(shape.line);
    if (rumble) (*rumble)(shape.strength, shape.milliseconds);
}

void Haptics::SetRumble(Rumble rumble) {
    std::lock_guard lock(State().mutex);
    State().rumble = rumble ? std::make_shared<const Rumble>(std::move(rumble)) : nullptr;
}

int Haptics::PlayedCount(HapticPulse pulse) {
    auto index = static_cast<size_t>(pulse);
    std::lock_guard lock(State().mutex);
    return index < Shapes.size() ? State().played[index] : 0;
}

void Haptics::ResetToDefaults() {
    std::lock_guard lock(State().mutex);
    State().rumble = nullptr;
    State().played = {};
}

}  // namespace qf

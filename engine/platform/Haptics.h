// Haptic pulses (light, medium, heavy) for footsteps and hits: logged, and played as a rumble
// where the window layer has one (a gamepad's motors).
#pragma once

#include <functional>

namespace qf {

enum class HapticPulse { Light, Medium, Heavy };

class Haptics {
public:
    // Plays one pulse: an information line ("Haptics: medium pulse"), then the rumble, if set.
    static void Play(HapticPulse pulse);

    // Strength 0..1 and length in milliseconds of the motor pulse for one haptic pulse.
    using Rumble = std::function<void(float strength, int milliseconds)>;
    // Set by the window layer when a rumbling device is present; an empty one removes it.
    static void SetRumble(Rumble rumble);

    // Pulses of that kind played since start or the last reset (what tests look at).
    static int PlayedCount(HapticPulse pulse);

    // No rumble, counts back to zero.
    static void ResetToDefaults();
};

}  // namespace qf

// The quality settings the window and the renderer apply: target frame rate, texture resolution
// limit, vertical sync and anisotropic filtering. Game code lowers them on weak devices.
#pragma once

#include <cstdint>

namespace qf {

enum class AnisotropicFiltering { Disable, Enable, ForceEnable };

class QualitySettings {
public:
    // Frames per second the window paces to. -1, the start value, leaves the pace to vertical
    // sync (or as fast as possible without it); 0 or less is taken as -1.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // The global texture resolution limit: 0 full size, each step halves, at most 3. A value
    // outside 0..3 is clamped, with a warning.
    static int TextureLimit();
    static void SetTextureLimit(int limit);
    // A texture dimension under the current limit (at least 1 pixel).
    static int LimitedTextureSize(int fullSize);

    // Vertical syncs per frame: 0 (off) to 4, start 1. Outside values are clamped, with a warning.
    static int VSyncCount();
    static void SetVSyncCount(int count);

    // Start value Enable (where a material asks for it).
    static AnisotropicFiltering Anisotropic();
    static void SetAnisotropicFiltering(AnisotropicFiltering filtering);

    // Grows at every change, so the window and the renderer re-apply settings only when one
    // has moved (a comparison per frame, nothing more).
    static uint64_t Revision();

    // Back to the start values (a new run, a test).
    static void ResetToDefaults();
};

}  // namespace qf

// The clocks game code reads: scaled and unscaled frame time, game time, real time since start,
// frame count, the time scale and the fixed physics step.
#pragma once

#include <cstdint>

namespace qf {

class Time {
public:
    // Scaled seconds of this frame; during physics steps, the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled seconds since start (stands still at time scale 0).
    static float GameTime();
    static double GameTimeExact();
    static float UnscaledTime();
    static float RealtimeSinceStartup();
    static uint64_t FrameCount();
    static float TimeScale();
    // Negative scales act as 0; a scale that is not a finite number is refused (an error line)
    // and the old one kept.
    static void SetTimeScale(float scale);
    static constexpr float FixedDeltaTime() { return 0.02f; }
    // The most scaled time one frame may feed to physics (catch-up limit).
    static constexpr float MaximumDeltaTime() { return 1.0f / 3.0f; }
};

// The state behind Time, owned by the engine.
struct TimeState {
    double gameTime = 0;
    double unscaledTime = 0;
    double realTime = 0;
    double fixedTime = 0;
    double accumulator = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
    uint64_t physicsSteps = 0;
    bool inPhysicsStep = false;
};

}  // namespace qf

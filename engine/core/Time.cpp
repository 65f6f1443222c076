// Time reads the running engine's clocks.
#include "engine/core/Time.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qf {

namespace {
// Returned by reference, so SetTimeScale writes straight into the engine's own state.
TimeState& T() {
    return Engine::Current().GetTime();
}
}  // namespace

float Time::DeltaTime() {
    // Inside a physics step this gives the fixed step, so code that scales by DeltaTime() suits
    // both phases.
    return T().inPhysicsStep ? FixedDeltaTime() : T().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::GameTime() {
    // Narrowing costs precision as the clock grows: past 131072 s, neighbouring floats are 1/64 s
    // apart. GameTimeExact keeps the double.
    return static_cast<float>(T().gameTime);
}
double Time::GameTimeExact() {
    return T().gameTime;
}
float Time::UnscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(T().realTime);
}
uint64_t Time::FrameCount() {
    return T().frameCount;
}
float Time::TimeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Must precede the clamp below: NaN < 0 is false, so NaN would be stored.
    if (!std::isfinite(scale)) {
        PlatformLog::Error("time scale " + std::to_string(scale) + " refused: it is not a finite number; keeping " +
                           std::to_string(T().timeScale));
        return;
    }
    T().timeScale = scale < 0 ? 0 : scale;
}

}  // namespace qf

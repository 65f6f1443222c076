// A ring's turn about the hero's vertical axis, in scaled time.
#include "game/player/RingOrbit.h"

#include <cmath>

#include "engine/content/Content.h"

namespace quiverfall {

void RingOrbit::Reflect(qf::TypeBuilder<RingOrbit>& t) {
    t.Field("degreesPerSecond", &RingOrbit::degreesPerSecond);
}

void RingOrbit::Update() {
    angle = std::fmod(angle + degreesPerSecond * qf::Time::DeltaTime(), 360.0f);
    transform->SetLocalEulerAngles({0, angle, 0});
}

}  // namespace quiverfall

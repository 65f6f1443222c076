// Registers the particle effect; it declares its fields beside its class.
#include "engine/content/Content.h"
#include "engine/particles/Particles.h"

namespace qf {

void RegisterParticleTypes() {
    ComponentTypes::Register<ParticleSystem>();
}

}  // namespace qf

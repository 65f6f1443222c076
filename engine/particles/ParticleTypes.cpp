// Particle effects in templates.
#include "engine/content/Content.h"
#include "engine/particles/Particles.h"

namespace qf {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& type) {
    type.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnEnable", &ParticleSystem::playOnEnable)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("direction", &ParticleSystem::direction)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("unscaledTime", &ParticleSystem::unscaledTime)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit);
}

void RegisterParticleTypes() {
    ComponentTypes::Register<ParticleSystem>();
}

}  // namespace qf

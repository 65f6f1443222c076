// Particle effects: emission over a play, bursts, and the flight, fade and shrink of each
// particle; plus the service that advances every effect once per frame.
#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/particles/Particles.h"

namespace qf {

// Simulates sprite particles on the CPU. A play resets the clock and fires the burst, and each
// later step first ages and moves the living particles, then emits new ones at the authored rate.
// All play state sits in the run record, which copies of the component do not inherit. Enabling a
// component puts it on the service's list, and the service steps everything on that list with
// scaled or unscaled time. Each component remembers its slot there, so leaving the list needs no
// search.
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

namespace {

constexpr float kGravity = 9.81f;

// Linear per channel, alpha included; t is not clamped, and the caller passes an age fraction
// below 1.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A random direction at most `spread` degrees away from `axis`.
Vector3 InCone(Vector3 axis, float spread) {
    axis = math::Normalized(axis);
    if (axis == Vector3{0}) axis = math::Up();
    // The cross product with up shrinks to nothing for a nearly vertical axis, so the right vector
    // stands in there and a usable tilt axis remains.
    Vector3 side = glm::cross(axis, std::abs(axis.y) < 0.99f ? math::Up() : math::Right());
    Quaternion tilt = math::AngleAxis(Random::Range(0.0f, spread), math::Normalized(side));
    Quaternion spin = math::AngleAxis(Random::Range(0.0f, 360.0f), axis);
    // Tilt first leans the axis away by up to the spread, then spin turns the result around the
    // original axis. The other order would leave every direction in one plane.
    return spin * (tilt * axis);
}

Vector3 InSphere(float radius) {
    if (radius <= 0) return Vector3{0};
    Vector3 d = InCone(math::Up(), 180);
    // The cube root offsets the growth of volume with radius: a draw of 0.5 gives 0.79 of the
    // radius. A plain draw would crowd particles around the centre.
    return d * radius * std::cbrt(Random::Value());
}

}  // namespace

// A restart leaves earlier particles flying, and they still count towards maxParticles. Room is
// reserved before the burst so that the burst does not regrow the list.
void ParticleSystem::Play() {
    run.playing = run.emitting = true;
    run.time = 0;
    run.toEmit = 0;
    Reserve();
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Reserve() {
    run.particles.reserve(static_cast<size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::Stop(bool clear) {
    run.playing = run.emitting = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    run.particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    // The cap is checked per particle, so a burst is cut short: with 90 of 100 out, Emit(20) adds
    // 10. The signed comparison makes a negative maximum allow none.
    if (static_cast<int>(run.particles.size()) >= maxParticles) return;
    Particle p;
    Vector3 heading = InCone(direction, spreadAngle);
    Vector3 start = InSphere(shapeRadius);
    // World-space particles take the object's pose once, here, and do not follow it afterwards.
    // Otherwise heading and start stay in local space.
    if (worldSpace) {
        heading = transform->TransformDirection(heading);
        start = transform->GetPosition() + transform->TransformDirection(start);
    }
    p.position = start;
    p.velocity = heading * startSpeed;
    p.color = startColor;
    p.size = startSize;
    // The floor keeps age / lifetime finite when the authored lifetime is zero or negative.
    p.lifetime = std::max(1e-3f, startLifetime);
    run.particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return;
    const Vector3 fall{0, -kGravity * gravity * dt, 0};
    auto& list = run.particles;
    for (size_t i = 0; i < list.size();) {
        Particle& p = list[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Order does not matter for drawing sprites, so the last one takes this place.
            p = list.back();
            // The index stays put, since the particle moved into this place has not been stepped
            // yet.
            list.pop_back();
            continue;
        }
        p.velocity += fall;
        p.position += p.velocity * dt;
        float t = p.age / p.lifetime;
        p.color = Mix(startColor, endColor, t);
        p.size = startSize + (endSize - startSize) * t;
        ++i;
    }
    // Emission follows the flight loop, so new particles begin at age 0 and first move in the next
    // step. It may also reallocate the list, which would break the loop's reference.
    if (run.playing && run.emitting) {
        float emitFor = dt;
        run.time += dt;
        if (run.time >= duration) {
            if (loop && duration > 0) {
                // Keeps the overshoot: with a duration of 1, a time of 1.05 becomes 0.05. A step
                // spanning several periods still fires one burst.
                run.time = std::fmod(run.time, duration);
                if (burstCount > 0) Emit(burstCount);
            } else {
                // Only the part of the step before the end emits: a step of 0.1 reaching 1.05 of 1
                // second leaves 0.05.
                emitFor = std::max(0.0f, dt - (run.time - duration));
                run.emitting = false;
            }
        }
        run.toEmit += emissionRate * emitFor;
        int count = static_cast<int>(run.toEmit);
        // The fraction is carried over, or low rates would never emit. At 10 per second and steps
        // of 0.016, each adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
        run.toEmit -= static_cast<float>(count);
        Emit(count);
    }
    // Checked after emission, so particles born in the final step keep the play going until they
    // die.
    if (run.playing && !run.emitting && list.empty()) run.playing = false;
}

void ParticleSystem::OnEnable() {
    ParticleSystems::Get().Add(*this);
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
    // Looks the service up without Get, which would create one just to leave it.
    if (Engine::Exists())
        if (auto* service = Engine::Current().GetSystem<ParticleSystems>()) service->Remove(*this);
}

void ParticleSystem::OnDestroy() {
    // Harmless after an earlier disable: the slot is then -1 and Remove returns at once.
    OnDisable();
}

// ---- the service ------------------------------------------------------------------------------

ParticleSystems& ParticleSystems::Get() {
    Engine& engine = Engine::Current();
    if (auto* service = engine.GetSystem<ParticleSystems>()) return *service;
    return engine.EmplaceService<ParticleSystems>();
}

void ParticleSystems::Add(ParticleSystem& system) {
    if (system.run.serviceSlot >= 0) return;
    system.run.serviceSlot = static_cast<int>(systems.size());
    systems.push_back(&system);
}

void ParticleSystems::Remove(ParticleSystem& system) {
    int slot = system.run.serviceSlot;
    if (slot < 0 || slot >= static_cast<int>(systems.size()) || systems[slot] != &system) return;
    // The last entry fills the gap and learns its new slot, which keeps removal constant in time
    // but changes the list's order.
    systems[slot] = systems.back();
    systems[slot]->run.serviceSlot = slot;
    systems.pop_back();
    // Must come last: when the leaving system is itself the last entry, the lines above have just
    // written its old slot back.
    system.run.serviceSlot = -1;
}

void ParticleSystems::Advance(float deltaTime, float unscaledDeltaTime) {
    // Simulation calls no game code, so the list cannot change under this walk.
    for (ParticleSystem* s : systems) s->Simulate(s->unscaledTime ? unscaledDeltaTime : deltaTime);
}

size_t ParticleSystems::ParticleCount() const {
    size_t count = 0;
    for (const ParticleSystem* s : systems) count += s->Particles().size();
    return count;
}

}  // namespace qf

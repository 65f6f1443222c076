// Particle effects and the off-screen indicator. Particles are simple CPU points (position,
// velocity, colour, size, age) that the renderer draws as sprites; the indicator keeps the
// objects that get an arrow at the screen's edge while they are out of view.
#pragma once

#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qf {

class Transform;

struct Particle {
    Vector3 position{0};  // world space, or the system's local space (see worldSpace)
    Vector3 velocity{0};  // units per second
    Color color;
    float size = 0;
    float age = 0;  // seconds since emitted
    float lifetime = 1;
};

// An effect on an object: while playing it emits particles along its local `direction`, which
// then fly, fall, shrink and fade over their lifetime. Advances in scaled time with the frame's
// Advance phase; deactivating the object stops it and clears its particles.
class ParticleSystem final : public Component {
    QF_COMPONENT(ParticleSystem)
public:
    // Authored settings.
    float duration = 1;  // seconds of emission per play
    bool loop = false;   // emit again and again until stopped
    bool playOnEnable = true;
    float emissionRate = 10;  // particles per second while emitting
    int burstCount = 0;       // emitted at once when a play starts
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.2f;
    float endSize = 0;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    Vector3 direction{0, 1, 0};  // local axis of the emission cone
    float spreadAngle = 25;      // degrees between the axis and the cone's side
    float shapeRadius = 0;       // particles start anywhere within this sphere
    float gravity = 0;           // multiple of 9.81 downward acceleration
    int maxParticles = 100;
    bool worldSpace = true;  // particles stay where they were emitted when the object moves
    bool unscaledTime = false;

    // Starts (or restarts) emission from the beginning of the play.
    void Play();
    // Makes room for maxParticles now (a play does it otherwise), so an effect made ahead of its
    // use plays its first burst in a frame without allocating.
    void Reserve();
    // Stops emitting; particles already out live on unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // A short visual burst: `count` particles at once, playing or not.
    void Emit(int count);
    // From Play until Stop, or until a non-looping play has emitted its last and every particle
    // has died.
    bool IsPlaying() const { return run.playing; }
    bool IsEmitting() const { return run.playing && run.emitting; }
    // Particles are still out.
    bool IsAlive() const { return !run.particles.empty(); }

    // The particles now alive, for drawing.
    const std::vector<Particle>& Particles() const { return run.particles; }
    // Seconds into the current play.
    float PlayTime() const { return run.time; }

    // Moves the effect forward; the particle system service calls this every frame.
    void Simulate(float deltaSeconds);

    // Template fields under the names above; methods Play, Stop, Clear and Emit for bindings.
    static void Reflect(TypeBuilder<ParticleSystem>& type);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ParticleSystems;
    // What a play leaves behind; a copy of the component (instantiation) starts without it.
    struct Run {
        std::vector<Particle> particles;
        bool playing = false;
        bool emitting = false;
        float time = 0;
        float toEmit = 0;  // fractional particles carried to the next frame
        int serviceSlot = -1;
        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) { return *this; }
    };
    void Spawn();
    Run run;
};

// Advances every particle system on an active object once per frame.
class ParticleSystems final : public EngineSystem {
public:
    // The running engine's service, created on first use.
    static ParticleSystems& Get();
    ParticleSystems() { systems.reserve(512); }  // a crowd's effects switch on without growing the list
    void Advance(float deltaTime, float unscaledDeltaTime) override;
    // Systems on active objects, for the renderer.
    const std::vector<ParticleSystem*>& All() const { return systems; }
    // Particles alive in all systems.
    size_t ParticleCount() const;

private:
    friend class ParticleSystem;
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    std::vector<ParticleSystem*> systems;
};

// ---- off-screen indicator ---------------------------------------------------------------------

// How a registered object's arrow looks; the style index chooses one.
struct IndicatorStyle {
    Color color{1, 0.25f, 0.2f, 1};
    float size = 48;                // pixels
    bool showWhenOnScreen = false;  // a marker over the object while it is in view
};

struct IndicatorTarget {
    Handle<Transform> target;
    int style = 0;
};

// Where an indicator goes for a target at a given screen point.
struct IndicatorPlacement {
    bool onScreen = false;
    Vector2 position{0};  // screen pixels: the target itself, or the nearest edge point
    float angle = 0;      // degrees, counter-clockwise from +x, pointing from the screen centre
};

// Keeps the objects that should get an arrow pointing at them while they are off screen. It
// exists once made (Create) and lives for the run; callers that may run without it use Find.
class OffScreenIndicator final : public Service {
public:
    static OffScreenIndicator& Create();
    // The running engine's indicator, or null when none has been made.
    static OffScreenIndicator* Find();

    // Registering an object again changes its style.
    void Register(Transform& target, int style = 0);
    void Unregister(const Transform& target);
    bool IsRegistered(const Transform& target) const;
    // Registered objects that still exist; destroyed ones are dropped here.
    const std::vector<IndicatorTarget>& Targets();

    void SetStyle(int index, IndicatorStyle style);
    // An unknown index reads as the first style.
    const IndicatorStyle& Style(int index) const;

    // For a target at `screenPoint` (pixels, origin bottom-left, z the distance in front of the
    // camera; negative behind it): on screen, or the point on the screen's edge inset by
    // `margin` in the target's direction.
    static IndicatorPlacement Place(Vector3 screenPoint, Vector2 screenSize, float margin);

private:
    std::vector<IndicatorTarget> targets;
    std::vector<IndicatorStyle> styles{IndicatorStyle{}};
};

// Makes ParticleSystem known to templates. Called once by the program at start.
void RegisterParticleTypes();

}  // namespace qf

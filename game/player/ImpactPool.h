// The impact bursts one projectile makes, kept and played again instead of copied per hit: a
// burst is taken again only once it is over (hidden after its lifetime, or every particle it
// threw has died), so each hit still shows a whole burst at the point struck.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qf {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace qf

namespace quiverfall {

// Sits on a pooled burst: hides it when its lifetime is up and knows whether it is still showing.
class PooledImpact : public qf::Component {
    QF_COMPONENT(PooledImpact)
public:
    double hideAt = 0;  // game time it is hidden at; 0 keeps it out until it is taken again
    std::vector<qf::Handle<qf::ParticleSystem>> systems;  // read once, when the burst is made

    void Update() override;
    // Hidden, or left out with every particle of its last play dead.
    bool Over() const;
};

class ImpactPool {
public:
    ImpactPool() = default;
    // A projectile's copy starts with bursts of its own.
    ImpactPool(const ImpactPool&) {}
    ImpactPool& operator=(const ImpactPool&) { return *this; }

    // Plays `effect` at `position`; with a lifetime above 0 the burst is hidden that many seconds
    // later, otherwise it stays out like a copy nobody removes.
    qf::GameObject* Play(const qf::GameObject& effect, qf::Vector3 position, float lifetime);
    // Makes one burst ahead, hidden and not yet played, so the first hit copies nothing. It is
    // copied under `holder`, which must be switched off: the copy is never enabled, so its
    // particles draw no random numbers until it is played.
    void Prepare(const qf::GameObject& effect, qf::Transform& holder);
    // Bursts made so far (alive or not).
    size_t Size() const { return bursts.size(); }

private:
    PooledImpact* Make(const qf::GameObject& effect, qf::Vector3 position, qf::Transform* parent = nullptr);
    std::vector<qf::Handle<PooledImpact>> bursts;
};

}  // namespace quiverfall

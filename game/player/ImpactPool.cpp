/*
 * Play takes the first burst whose Over is true, and has Make copy the effect only when none is
 * free, so the pool grows just when every burst is still out. It then sets hideAt, which
 * PooledImpact::Update compares with game time to switch the burst off. The effect passed to Play
 * matters only when a copy is made, so one pool should serve one effect.
 */
#include "game/player/ImpactPool.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/Particles.h"

namespace quiverfall {

void PooledImpact::Update() {
    if (hideAt > 0 && qf::Time::GameTimeExact() >= hideAt) gameObject->SetActive(false);
}

bool PooledImpact::Over() const {
    if (!gameObject->ActiveSelf()) return true;
    // A burst with a lifetime stays taken until Update hides it, even if its particles died
    // sooner.
    if (hideAt > 0 || systems.empty()) return false;  // a burst without particles never ends
    for (const auto& system : systems)
        if (system && (system->IsPlaying() || system->IsAlive())) return false;
    return true;
}

qf::GameObject* ImpactPool::Play(const qf::GameObject& effect, qf::Vector3 position, float lifetime) {
    PooledImpact* burst = nullptr;
    for (const auto& b : bursts)
        if (b && b->Over()) {
            burst = b.Get();
            break;
        }
    if (burst) {
        burst->transform->SetPosition(position);
        burst->transform->SetRotation(qf::math::Identity());
        // Switched off and on, it starts over as a fresh copy does when it is enabled.
        burst->gameObject->SetActive(false);
        burst->gameObject->SetActive(true);
    } else {
        burst = Make(effect, position);
    }
    // A lifetime of 2 at game time 12 gives 14; without one, 0 clears the deadline left by an
    // earlier play.
    burst->hideAt = lifetime > 0 ? qf::Time::GameTimeExact() + lifetime : 0;
    return burst->gameObject;
}

void ImpactPool::Prepare(const qf::GameObject& effect, qf::Transform& holder) {
    if (!bursts.empty()) return;
    PooledImpact* burst = Make(effect, holder.GetPosition(), &holder);
    burst->gameObject->SetActive(false);
    // Detached only after it is switched off, since leaving the inactive holder while still active
    // would enable it.
    burst->transform->SetParent(nullptr);
}

PooledImpact* ImpactPool::Make(const qf::GameObject& effect, qf::Vector3 position, qf::Transform* parent) {
    qf::GameObject* copy = qf::Engine::Current().Instantiate(effect, position, qf::math::Identity(), parent);
    auto* burst = copy->AddComponent<PooledImpact>();
    for (qf::ParticleSystem* system : copy->GetComponentsInChildren<qf::ParticleSystem>(true)) {
        system->Reserve();  // its later plays allocate nothing
        burst->systems.emplace_back(system);
    }
    // Dead handles (bursts the scene took away) make room for the new one.
    std::erase_if(bursts, [](const qf::Handle<PooledImpact>& b) { return !b; });
    bursts.emplace_back(burst);
    return burst;
}

}  // namespace quiverfall

// The decorative coin ring.
#include "game/screens/CoinBurst.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"

namespace quiverfall {

// Throws a ring of coins from a routine that runs while the component is enabled. OnEnable keeps
// the routine's handle so OnDisable can stop it partway; enabling again starts a new ring from the
// first coin.
void CoinBurst::Reflect(qf::TypeBuilder<CoinBurst>& t) {
    t.Field("coinPrefab", &CoinBurst::coinPrefab)
        .Field("numberOfCoins", &CoinBurst::numberOfCoins)
        .Field("burstForce", &CoinBurst::burstForce)
        .Field("burstHeight", &CoinBurst::burstHeight)
        .Field("minSpreadRadius", &CoinBurst::minSpreadRadius)
        .Field("maxSpreadRadius", &CoinBurst::maxSpreadRadius);
}

void CoinBurst::OnEnable() {
    bursting = StartRoutine(Burst());
}

void CoinBurst::OnDisable() {
    StopRoutine(bursting);
}

qf::Routine CoinBurst::Burst() {
    const int count = numberOfCoins;
    // Launch speed that just reaches burstHeight, v = sqrt(2gh): gravity 10 and height 5 give 10
    // units per second.
    const float lift = std::sqrt(2 * std::abs(qf::Physics::GetGravity().y) * burstHeight);
    for (int i = 0; i < count; ++i) {
        // Twenty coins leave 18 degrees apart; a count of zero never enters the loop, so nothing
        // divides by it.
        const float angle = glm::radians(360.0f / static_cast<float>(count) * static_cast<float>(i));
        // A negative r starts the coin across the centre from its angle, so its throw first
        // carries it back over the middle.
        const float r = qf::Random::Range(-minSpreadRadius, maxSpreadRadius);
        const float c = std::cos(angle), s = std::sin(angle);
        if (const qf::GameObject* prefab = coinPrefab.Get()) {
            qf::GameObject* coin = qf::Engine::Current().Instantiate(
                *prefab, transform->GetPosition() + qf::Vector3(c * r, 0, s * r), qf::math::Identity());
            // A coin without a body is only placed.
            if (auto* body = coin->GetComponent<qf::Rigidbody>())
                body->SetVelocity(qf::math::Normalized({c, 1, s}) * burstForce + qf::math::Up() * lift);
        }
        co_await qf::WaitForFixedUpdate();
    }
}

}  // namespace quiverfall

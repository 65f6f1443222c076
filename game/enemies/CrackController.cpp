// The crack's placement, opening and removal.
#include "game/enemies/CrackController.h"

#include <cmath>

#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"

namespace quiverfall {

void CrackController::GenerateCrack(qf::Vector3 p) {
    const qf::GameObject* prefab = crackPrefab.Get();
    if (!prefab) return;
    GameManager* gm = GameManager::instance.Get();
    const qf::GameObject* hero = gm ? gm->player.Get() : nullptr;
    const qf::Vector3 heroAt = hero ? hero->transform->GetPosition() : p;
    // Only the yaw: the crack lies flat on the ground whatever the heights.
    const qf::Vector3 toHero = heroAt - p;
    const float yaw = std::hypot(toHero.x, toHero.z) > qf::math::kEpsilon
                          ? std::atan2(toHero.x, toHero.z) * 180.0f / 3.14159265f
                          : 0.0f;
    qf::GameObject* copy = qf::Engine::Current().Instantiate(*prefab, {p.x, heroAt.y, p.z}, qf::math::Euler({0, yaw, 0}));
    const float height = copy->transform->GetLocalScale().y;
    copy->transform->SetLocalScale({0, height, 0});
    qf::Tweens::ScaleAxis(*copy->transform, qf::Axis::X, 1, scaleDuration);
    qf::Tweens::ScaleAxis(*copy->transform, qf::Axis::Z, 1, scaleDuration);
    crack = copy;
    // Each crack goes 3 s after it was made: removing only the last one would leave earlier
    // cracks, still hurting, for the rest of the level.
    qf::Engine::Current().Destroy(copy, kCrackSeconds);
}

void CrackController::DestroyCrack() {
    if (crack) qf::Engine::Current().Destroy(crack.Get());
}

}  // namespace quiverfall

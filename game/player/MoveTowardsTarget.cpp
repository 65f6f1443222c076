// The hazard projectile's launch and its switch-off.
#include "game/player/MoveTowardsTarget.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"

namespace quiverfall {

void MoveTowardsTarget::Reflect(qf::TypeBuilder<MoveTowardsTarget>& t) {
    t.Field("forceMagnitude", &MoveTowardsTarget::forceMagnitude)
        .Field("rb", &MoveTowardsTarget::rb)
        .Method("Diable", &MoveTowardsTarget::Diable);
}

namespace {
constexpr float kLifetime = 1.2f;  // seconds in flight before it is put away
}

void MoveTowardsTarget::OnEnable() {
    // A projectile relaunched from its pool within its lifetime must not be switched off by the
    // previous flight's pending call.
    CancelInvoke("Diable");
    GameManager* gm = GameManager::Current();
    if (gm && gm->playerArrowPoint) {
        target = gm->playerArrowPoint;
        direction = qf::math::Normalized(target->GetPosition() - transform->GetPosition());
        initialrotation = transform->GetRotation();
    } else {
        qf::PlatformLog::Warning("GameManager or target not found.");
        SetEnabled(false);
    }
    if (target && rb) rb->AddForce(forceMagnitude * direction, qf::ForceMode::Impulse);
    Invoke("Diable", kLifetime);
}

void MoveTowardsTarget::OnDisable() {
    transform->SetRotation(initialrotation);
}

void MoveTowardsTarget::Diable() {
    gameObject->SetActive(false);
}

}  // namespace quiverfall

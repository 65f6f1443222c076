// The gate kick and the door break.
#include "game/core/BreakTheDoor.h"

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/ui/Input.h"
#include "game/core/EnemyWaveManager.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerController.h"
#include "game/shared/Constant.h"

namespace quiverfall {

void BreakTheDoor::Reflect(qf::TypeBuilder<BreakTheDoor>& t) {
    t.Field("doorRigidbody", &BreakTheDoor::doorRigidbody)
        .Field("_minForce", &BreakTheDoor::_minForce)
        .Field("_maxForce", &BreakTheDoor::_maxForce)
        .Field("doorMovementDelay", &BreakTheDoor::doorMovementDelay)
        .Field("audioSourceKick", &BreakTheDoor::audioSourceKick)
        .Field("audioSourceGates", &BreakTheDoor::audioSourceGates)
        .Method("DoorMovement", &BreakTheDoor::DoorMovement);
}

void BreakTheDoor::OnTriggerEnter(qf::Collider& other) {
    if (!other.gameObject->CompareTag("Player")) return;
    // A hero killed by the last enemy's blow can still stand where the gate opens a second
    // later; a dead hero kicks nothing, or the level would be won and then lost.
    auto* controller = other.gameObject->GetComponent<PlayerController>();
    if (controller && controller->isDead) return;
    Kicked(*other.gameObject);
}

void BreakTheDoor::Kicked(qf::GameObject& hero) {
    player = &hero;
    // The win is decided first: the kick sends the hero off to the exit only when it is stored.
    if (EnemyWaveManager* waves = GameManager::Waves()) waves->CheckAndHandleLevelClear();
    if (auto* animation = hero.GetComponent<PlayerAnimationController>()) animation->PlayKick();
    Invoke("DoorMovement", doorMovementDelay, [this] { DoorMovement(); });
}

void BreakTheDoor::Update() {
    if (qf::Input::Get().GetKeyDown(qf::Key::Space)) DoorMovement();
}

void BreakTheDoor::DoorMovement() {
    for (auto& piece : doorRigidbody) {
        if (!piece) continue;
        piece->gameObject->layer = qf::Layers::Door;
        piece->SetUseGravity(true);
        piece->SetKinematic(false);
        piece->AddForce({0, 0, qf::Random::Range(_minForce, _maxForce)}, qf::ForceMode::VelocityChange);
        if (audioSourceKick && Constant::SFX) audioSourceKick->Play();
    }
    if (auto* own = GetComponent<qf::BoxCollider>()) own->SetEnabled(false);
    Invoke("PlayGateSounds", 0.3f, [this] { PlayGateSounds(); });
}

void BreakTheDoor::PlayGateSounds() {
    if (!Constant::SFX) return;
    for (auto& source : audioSourceGates)
        if (source) source->Play();
}

}  // namespace quiverfall

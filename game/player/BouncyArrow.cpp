// A bouncy arrow's flight and hits.
#include "game/player/BouncyArrow.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/player/ArrowFreeze.h"
#include "game/player/BulletAttack.h"

namespace quiverfall {

// Flies an arrow by physics and decides at each contact whether it is reflected or put away.
// FixedUpdate keeps the velocity of the last step, and Bounce works from that copy because the
// collision itself may already have changed the body's speed. The launcher calls PrepareLaunch
// before switching the arrow on; put away, the arrow is only inactive and waits for its next
// launch.
void BouncyArrow::Reflect(qf::TypeBuilder<BouncyArrow>& t) {
    t.Field("rb", &BouncyArrow::rb)
        .Field("spark", &BouncyArrow::spark)
        .Field("numberOfBounce", &BouncyArrow::numberOfBounce)
        .Method("DisableManually", &BouncyArrow::DisableManually);
}

namespace {
constexpr float kPutAwaySeconds = 2;
}

void BouncyArrow::Awake() {
    if (!rb) rb = GetComponent<qf::Rigidbody>();
}

void BouncyArrow::Start() {
    if (qf::GameObject* hero = GameManager::Hero()) playerAttack = hero->GetComponent<BulletAttack>();
    initialZRotation = transform->GetEulerAngles().z;
}

void BouncyArrow::FixedUpdate() {
    if (rb) lastVelocity = rb->GetVelocity();
}

void BouncyArrow::PrepareLaunch() {
    CancelInvoke("DisableManually");
    currentBounces = 0;
}

void BouncyArrow::DisableManually() {
    if (gameObject->ActiveSelf()) gameObject->SetActive(false);
}

void BouncyArrow::OnCollisionEnter(const qf::Collision& collision) {
    qf::GameObject* other = collision.gameObject;
    if (!other) return;
    if (collision.contactCount > 0) contact = collision.GetContact(0);
    if (other->CompareTag("Wall")) {
        // With a limit of 3, wall hits at counts 0, 1 and 2 bounce and the fourth puts the arrow
        // away.
        if (currentBounces < numberOfBounce) {
            Bounce();
        } else {
            ResetArrow();
            currentBounces = 0;
        }
    } else if (other->CompareTag("enemy")) {
        enemy = other;
        if (auto* health = other->GetComponent<EnemyHealthController>())
            health->HitEffect(damageAmount);
        else
            qf::PlatformLog::Error("Quiverfall: " + other->name + " is tagged enemy but has no health");
        if (FreezingArrowsActive()) FreezeEnemy(*this, *other);
        ResetArrow();
    } else {
        // The contact was copied above, so the effect still appears at the struck point although
        // the arrow has left it.
        ResetArrow();
        pos = contact.point;
        if (playerAttack) playerAttack->HitEffect(contact);
    }
    // The earliest scheduled put-away wins: at most 2 s after the first bounce.
    if (gameObject->ActiveSelf()) Invoke("DisableManually", kPutAwaySeconds, [this] { DisableManually(); });
}

// A mirror reflection off the wall, at the speed it came in; it does not seek another enemy.
void BouncyArrow::Bounce() {
    qf::PlatformLog::Info("Bounce");
    ++currentBounces;
    if (spark) spark->Play();
    currentSpeed = glm::length(lastVelocity);
    // A velocity of (3, 0, 4) against a wall with normal (-1, 0, 0) has speed 5 and direction
    // (0.6, 0, 0.8); it leaves as (-0.6, 0, 0.8), which is (-3, 0, 4) at full speed.
    direction = glm::reflect(qf::math::Normalized(lastVelocity), contact.normal);
    if (rb) rb->SetVelocity(direction * std::max(currentSpeed, 0.0f));
    // A zero direction gives no heading to turn the arrow to.
    if (direction == qf::Vector3(0)) return;
    qf::Vector3 euler = qf::math::EulerAngles(qf::math::LookRotation(direction));
    // The look rotation brings its own roll, so the arrow's first one is put back.
    euler.z = initialZRotation;
    transform->SetEulerAngles(euler);
}

void BouncyArrow::ResetArrow() {
    if (rb) rb->SetVelocity(qf::Vector3(0));
    transform->SetPosition(qf::Vector3(0));
    transform->SetEulerAngles({0, 90, 0});
    gameObject->SetActive(false);
}

// Also covers arrows switched off without ResetArrow, by the timer or by the launcher on a revive.
void BouncyArrow::OnDisable() {
    currentBounces = 0;
    transform->SetPosition(qf::Vector3(0));
    transform->SetEulerAngles({0, 0, 0});
}

}  // namespace quiverfall

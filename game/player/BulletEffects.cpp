// A normal arrow's hit.
#include "game/player/BulletEffects.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/player/ArrowFreeze.h"

namespace quiverfall {

// Sorts each collision by the other object's tag and ends with the arrow switched off. A wall or
// floor hit leaves a short-lived copy of the stuck arrow; an enemy hit passes damageAmount to the
// enemy's health and then freezes it if freezing is active. rb is shared by both branches, which
// zero its velocity before the arrow goes inactive, and it is looked up in Awake unless already
// set.
void BulletEffects::Reflect(qf::TypeBuilder<BulletEffects>& t) {
    t.Field("rb", &BulletEffects::rb)
        .Field("hittedBullet", &BulletEffects::hittedBullet)
        .Field("angle", &BulletEffects::angle);
}

namespace {

// The shortest turn that takes direction `from` onto `to` (both unit length).
qf::Quaternion FromToRotation(qf::Vector3 from, qf::Vector3 to) {
    // The quaternion (1 + d, cross) points along the half turn, so normalizing it is enough and no
    // angle is computed. From up to right, d is 0 and the cross product (0, 0, -1), which gives w
    // 0.707 and z -0.707: -90 degrees about z.
    const float d = glm::dot(from, to);
    // For opposite directions both 1 + d and the cross product approach zero and cannot be
    // normalized, so a half turn about a fixed axis is used. For up, x is 0 and the right axis is
    // taken.
    if (d < -0.9999f)
        return qf::math::AngleAxis(180, std::abs(from.x) < 0.9f ? qf::math::Right() : qf::math::Forward());
    const qf::Vector3 axis = glm::cross(from, to);
    return glm::normalize(qf::Quaternion(1 + d, axis.x, axis.y, axis.z));
}

}  // namespace

void BulletEffects::Awake() {
    if (!rb) rb = GetComponent<qf::Rigidbody>();
}

void BulletEffects::OnCollisionEnter(const qf::Collision& collision) {
    qf::GameObject* other = collision.gameObject;
    if (!other) return;
    // The hitTime limit applies to the floor alone; a wall stops the arrow at any count.
    if (other->CompareTag("Wall") || (other->CompareTag("Floor") && hitTime < 4)) {
        // Without contact points, contact, rot and pos keep the previous hit's values; the stuck
        // copy takes its pose from the arrow itself.
        if (collision.contactCount > 0) {
            contact = collision.GetContact(0);
            rot = FromToRotation(qf::math::Up(), contact.normal);
            pos = contact.point;
        }
        if (qf::GameObject* stuck = hittedBullet.Get()) {
            qf::GameObject* copy = qf::Engine::Current().Instantiate(*stuck, transform->GetPosition(),
                                                                     qf::math::Euler(transform->GetLocalEulerAngles()));
            copy->SetActive(true);
            qf::Engine::Current().Destroy(copy, 1);
        }
        if (rb) rb->SetVelocity(qf::Vector3(0));
    } else if (other->CompareTag("enemy")) {
        enemy = other;
        if (auto* health = other->GetComponent<EnemyHealthController>())
            health->HitEffect(damageAmount);
        else
            qf::PlatformLog::Error("Quiverfall: " + other->name + " is tagged enemy but has no health");
        if (FreezingArrowsActive()) FreezeEnemy(*this, *other);
        if (rb) rb->SetVelocity(qf::Vector3(0));
    }
    // Outside both branches, so an object with any other tag also puts the arrow away, without
    // damage or a stuck copy.
    gameObject->SetActive(false);
}

}  // namespace quiverfall

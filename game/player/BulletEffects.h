// A normal arrow: it stops at the first thing it touches. On a wall or the floor it leaves a
// stuck arrow for a second; an enemy takes its damage (and freezes while freezing arrows are on).
// Either way the arrow is put away, back in its pool.
#pragma once

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace quiverfall {

class BulletEffects : public qf::Component {
    QF_COMPONENT(BulletEffects)
public:
    static void Reflect(qf::TypeBuilder<BulletEffects>& t);

    qf::Handle<qf::GameObject> bulletHitEffect;  // not read
    qf::Handle<qf::Rigidbody> rb;
    float damageAmount = 0;  // set by the launcher
    bool canBounce = false;  // not read
    qf::ContactPoint contact;
    qf::Quaternion rot = qf::math::Identity();  // from world up to the wall's normal
    qf::Vector3 pos{0};
    float angle = 65;                  // not read
    int hitTime = 0;                   // walls and floors stop the arrow while below 4; nothing raises it
    qf::TemplateRef hittedBullet;      // the stuck arrow left on walls and floors for a second
    qf::Handle<qf::GameObject> enemy;  // the enemy hit last

    void Awake() override;
    void OnCollisionEnter(const qf::Collision& collision) override;
};

}  // namespace quiverfall

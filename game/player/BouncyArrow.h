// A bouncy arrow: it glances off walls up to three times, mirror-like; an enemy takes its damage
// (and freezes while freezing arrows are on); anything else stops it with a hit effect. It is
// put away two seconds after its first contact at the latest.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"

namespace quiverfall {

class BulletAttack;

class BouncyArrow : public qf::Component {
    QF_COMPONENT(BouncyArrow)
public:
    static void Reflect(qf::TypeBuilder<BouncyArrow>& t);

    qf::Handle<qf::GameObject> bulletHitEffect;  // not read
    qf::Handle<qf::Rigidbody> rb;
    qf::Handle<qf::ParticleSystem> spark;         // the flash of a bounce, left where it struck
    qf::Handle<BulletAttack> playerAttack;        // the hero's launcher, for the hit effect
    qf::Handle<qf::Component> enemyStateManager;  // not read
    float damageAmount = 0;                       // set by the launcher
    int numberOfBounce = 3;
    int currentBounces = 0;
    qf::Handle<qf::GameObject> enemy;
    qf::ContactPoint contact;
    qf::Quaternion rot = qf::math::Identity();
    qf::Vector3 pos{0};
    qf::Vector3 lastVelocity{0};  // velocity at the last physics step, before its contacts
    float currentSpeed = 0;
    qf::Vector3 direction{0};
    float stuckThreshold = 0.2f, timeBeforeDeactivate = 0.01f, timeStuck = 0;  // not read
    qf::Vector3 lastPosition{0};                                               // not read
    float initialZRotation = 0;                                                // the arrow's roll when it first ran

    // Called by the launcher before each flight: a put-away still pending from the last flight
    // would otherwise switch the fresh arrow off.
    void PrepareLaunch();
    void DisableManually();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const qf::Collision& collision) override;
    void OnDisable() override;

private:
    void Bounce();
    void ResetArrow();
};

}  // namespace quiverfall

// The hero's arrow launcher: three pools of 18 (arrows, bouncy arrows, hit effects) built when
// the hero first runs, a volley of the current pattern from the launch points, and every arrow
// back on the hero at a revive. Nothing is created or destroyed during play.
#pragma once

#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace qf {
class AudioSource;
class Rigidbody;
struct ContactPoint;
}  // namespace qf

namespace quiverfall {

enum class BulletType { single = 0, multipleForward = 1, MultipleLeftRight = 2 };
QF_ENUM_NAMES(BulletType, single, multipleForward, MultipleLeftRight)

class BulletAttack : public qf::Component {
    QF_COMPONENT(BulletAttack)
public:
    static void Reflect(qf::TypeBuilder<BulletAttack>& t);

    // 18 of each, not 16 or 20.
    static constexpr int kPoolSize = 18;

    // ---- set on the hero ----
    qf::Handle<qf::AudioSource> attackSound;  // played once per arrow launched
    qf::TemplateRef bullet;                   // the normal arrow, with BulletEffects
    qf::TemplateRef bouncyBullet;             // the bouncy arrow, with BouncyArrow
    qf::TemplateRef hittedBullet;             // the effect where a bouncy arrow strikes
    float bulletForwardSpeed = 0;             // force applied for one physics step at launch
    qf::Handle<qf::Transform> spawnPoint;     // the single arrow's launch point; idle arrows wait here
    std::vector<qf::Handle<qf::Transform>> directionLeftRightFront;        // MultipleLeftRight, in order
    std::vector<qf::Handle<qf::Transform>> directionFrontSlightLeftRight;  // multipleForward, in order
    BulletType bulletType = BulletType::single;
    bool isTrippleFront = false, isTrippleLeftRight = false;
    bool isBouncy = false;  // launch bouncy arrows instead of normal ones

    // ---- kept by the launcher ----
    qf::Handle<qf::Rigidbody> temp;  // the arrow most recently taken from a pool
    std::vector<qf::Handle<qf::Rigidbody>> poolBullets;
    std::vector<qf::Handle<qf::Rigidbody>> poolBouncyBullets;
    std::vector<qf::Handle<qf::GameObject>> bulletHit;
    int bulletCounter = 0;  // shared by both arrow pools
    int bulletHitCount = 0;
    qf::Quaternion defaultRotation = qf::math::Identity();

    // One volley of the current pattern and the sound player's attack sound.
    void Fire();
    void BulletAttackType(BulletType type);
    // Puts the next hit effect at a contact, turned like the arrow launched last.
    void HitEffect(const qf::ContactPoint& contact);
    void onRevive();

    void Start() override;

private:
    void BuildPools();
    void SingleArrow();
    void MultipleStraightArrow();
    void MultipleLeftRightArrow();
    void Launch(qf::Transform* point);
    qf::Rigidbody* Pooled(const qf::TemplateRef& arrow, std::vector<qf::Handle<qf::Rigidbody>>& pool);
    bool reportedBroken = false;
};

}  // namespace quiverfall
